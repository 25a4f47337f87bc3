// PLP_DropZoneMarker: the model that stands on a player's drop zone (kind
// 0), facing the map centre (768, 768). It follows the drop zone while the
// local player's record does not see all, and lives until it is replaced or
// removed; the effect container shows and hides it by its drop zone flag.
// Owned by the effect container (its effects array). Main thread only.
#pragma once

#include "PLP_Effect.h"

#include "QC_Types.h"
#include "QC_Vector3.h"

class PL3D_Rep;
struct PLP_EffectContext;

class PLP_DropZoneMarker : public PLP_Effect
{
public:
	// Null (logged) for an empty model file or a model that cannot be made.
	[[nodiscard]] static PLP_DropZoneMarker* Create(const PLP_EffectContext& aContext, u8 anIndex, const char* aModelFile);
	~PLP_DropZoneMarker() override;

	bool Update() override;
	void DebugDraw() override {}
	// Shows the model at alpha 255, or hides it.
	void SetVisible(bool aVisibleFlag);

	PL3D_Rep* GetRep() const { return myRep; }
	u8 GetIndex() const { return myIndex; }
	s32 GetTeam() const { return myTeam; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	f32 GetHeading() const { return myHeading; }

	// The heading from aPosition towards the map centre (atan2(0, 0) on it).
	static f32 HeadingToCentre(const QC_Vector3f& aPosition);

private:
	PLP_DropZoneMarker(const PLP_EffectContext& aContext, u8 anIndex);
	void PrivPlace();

	const PLP_EffectContext& myContext;
	PL3D_Rep* myRep = nullptr;
	u8 myIndex;
	s32 myTeam;
	QC_Vector3f myPosition;
	f32 myHeading = 0.0f;
};
