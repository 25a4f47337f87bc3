// PLP_String: a short text that rises above a point for five seconds (kind
// 5): the damage numbers of the developer overlay. It rises 10 world units a
// second and is drawn by the overlay (DebugDraw) with the GUI drawer.
// Owned by the effect container. Main thread only.
#pragma once

#include "PLP_Effect.h"

#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>

struct PLP_EffectContext;

class PLP_String : public PLP_Effect
{
public:
	PLP_String(const PLP_EffectContext& aContext, const char* aText, const QC_Vector3f& aPosition, u32 aColor);

	bool Update() override;
	void DebugDraw() override;

	const QC_Vector3f& GetPosition() const { return myPosition; }
	const std::string& GetText() const { return myText; }
	f32 GetEndTime() const { return myEndTime; }

	static constexpr f32 ourLifetime = 5.0f;
	static constexpr f32 ourRiseSpeed = 10.0f;

private:
	const PLP_EffectContext& myContext;
	QC_Vector3f myPosition;
	std::string myText;
	f32 myEndTime;
	u32 myColor;
};
