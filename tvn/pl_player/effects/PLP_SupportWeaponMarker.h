// PLP_SupportWeaponMarker: the model of an incoming support weapon or of a
// deploying spawner (kind 6): it may fly along a spline path (an aircraft or
// a drop ship; the path is relative to the base position and turned to the
// direction), or stand where it was made facing against its direction while
// the path carries only its sound. It ends after its lifetime, or within 4
// seconds once the team of its owner slot changes. Ids come from one
// process-wide counter (the first marker has id 0).
//
// Owned by the effect container; owns its representation; the spline path
// is borrowed (the support weapon's) unless handed over as owned. Main
// thread only.
#pragma once

#include "PLP_Effect.h"

#include "PLCO_SoundDescription.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <string>

class PL3D_Rep;
class QS2_SoundInstance;
class TVNO_SplinePath;
struct PLP_EffectContext;

class PLP_SupportWeaponMarker : public PLP_Effect
{
public:
	enum : u8
	{
		NO_OWNER = 16,
		NO_OWNER_ALT = 255,
	};
	struct Description
	{
		const char* myModelFile = nullptr;
		QC_Vector3f myPosition;
		f32 myLifetime = 0.0f;
		QC_Vector3f myDirection;
		const PLCO_SoundDescription* mySound = nullptr;
		const TVNO_SplinePath* myPath = nullptr;
		u8 myOwnerSlot = NO_OWNER;
		f32 myTimeOffset = 0.0f;
		bool myModelFollowsPathFlag = false;
		const char* myName = nullptr;
	};

	// Null when the model file is empty or its model cannot be made.
	[[nodiscard]] static PLP_SupportWeaponMarker* Create(const PLP_EffectContext& aContext, const Description& aDescription);
	~PLP_SupportWeaponMarker() override;

	bool Update() override;
	void DebugDraw() override {}

	// Ends the marker on its next update.
	void Expire(f32 aNow) { myEndTime = aNow; }

	s32 GetId() const { return myId; }
	const std::string& GetName() const { return myName; }
	bool FollowsPath() const { return myPath != nullptr; }
	s32 GetOwnerTeam() const { return myOwnerTeam; }
	f32 GetEndTime() const { return myEndTime; }
	const QC_Vector3f& GetPosition() const { return myPosition; }
	const QC_Vector3f& GetVelocity() const { return myVelocity; }
	PL3D_Rep* GetRep() const { return myRep; }
	const QS2_SoundInstance* GetSound() const { return mySoundInstance; }
	// The heading the model was last turned to (radians).
	f32 GetModelHeading() const { return myModelHeading; }

	// The id the next marker takes.
	static inline s32 ourNextId = 0;
	// The longest a marker lives on once its owner's team changed.
	static constexpr f32 ourTeamChangeLife = 4.0f;
	// The fade-in of the looping sound.
	static constexpr f32 ourSoundFadeIn = 0.5f;

private:
	PLP_SupportWeaponMarker(const PLP_EffectContext& aContext);
	[[nodiscard]] bool PrivInit(const Description& aDescription);
	// The path point at path time aTime turned to the direction and set on
	// the ground; with the path's own direction there.
	QC_Vector3f PrivPathPoint(f32 aTime, QC_Vector3f* aDirectionOut) const;
	f32 PrivTurn() const;

	const PLP_EffectContext& myContext;
	s32 myId;
	PL3D_Rep* myRep = nullptr;
	f32 myEndTime = 0.0f;
	const TVNO_SplinePath* myPath = nullptr;
	PLCO_SoundDescription mySound;
	bool myHasSoundFlag = false;
	// The looping sound made from mySound (owned); null without one.
	QS2_SoundInstance* mySoundInstance = nullptr;
	f32 myCreationTime = 0.0f;
	f32 myTimeOffset = 0.0f;
	f32 myPathTime = 0.0f;
	bool myModelFollowsPathFlag = false;
	u8 myOwnerSlot = NO_OWNER;
	s32 myOwnerTeam = -1;
	QC_Vector3f myPosition;
	QC_Vector3f myBasePosition;
	QC_Vector3f myDirection;
	QC_Vector3f myNextPosition;
	QC_Vector3f myVelocity;
	f32 myModelHeading = 0.0f;
	std::string myName;
};
