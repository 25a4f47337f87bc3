// PLP_VisualRep: the visual representation part of a client unit, the first
// part the unit makes. It creates the unit's 3D representation (PL3D_Rep)
// from the type's "myRep" data through the 3D world, dresses infantry with
// equipment and a weapon, keeps the damage look in step with the health,
// plays animation states by name or by index for every other part, fades
// the model with the fog of war and hides it inside carriers, and owns the
// unit's physical representation (PLP_PhysRep, from the "myPhysFile" of
// the type's "myRep").
//
// A unit whose part cannot be made is not created. While the view has no 3D
// world (headless matches), or the world has no model for the type (the
// demo's unit types name none, or files the data does not have), the
// representation is one without a model: its shown flag and the pose it was
// given are kept, so the picture can be checked without drawing. Such a
// unit, and one whose type names no physics description, has no physical
// representation: its movers place the representation themselves.
//
// Angles in radians, times in seconds of the frame clock. Main thread only.
#pragma once

#include "PLP_Pose.h"
#include "PLP_UnitParasite.h"
#include "QC_Matrix33.h"
#include "QC_Types.h"

#include <memory>
#include <string>

class Ice;
class PL3D_Rep;
class PLCO_UnitType;
struct PL3D_ModelDesc;
class PLP_PhysRep;
class QR_MainObject;

class PLP_VisualRep : public PLP_UnitParasite
{
public:
	enum : s32
	{
		NUM_ANIMATIONS = 38,
		ANIM_STND = 0,
		ANIM_HUR0 = 7,
		ANIM_HUR3 = 10,
		ANIM_ENRM = 13,
		ANIM_ERPM = 14,
		ANIM_HEAL = 15,
		ANIM_NHEL = 16,
		ANIM_WEA1 = 22,
		ANIM_OFFF = 24,
		ANIM_ON01 = 25,
	};
	// The level-of-detail class of a unit type's "myType" and category.
	static s32 GetLodClass(s32 aType, s32 aCategory);
	// The model a unit of aType shows: the type's model description, its
	// "myRep" node's "myModel" when the type names none, and its class.
	static void ReadModelDesc(const PLCO_UnitType& aType, PL3D_ModelDesc& aDesc);

	// The part for aUnit made from its type's "myRep" node; null when the
	// representation cannot be made (the unit is then not created).
	static PLP_VisualRep* Create(PLP_Unit& aUnit, const Ice* aRepData);
	~PLP_VisualRep() override;

	[[nodiscard]] bool Init(const Ice* aRepData);
	// The show timer (once a frame, from the unit).
	void Update() override;

	// Animation states.
	void PlayAnimation(const char* aName);
	void PlayAnimationByIndex(s32 anIndex);
	// Plays the state aName as it is (the caller chose it from the unit's
	// animation table).
	void PlayState(const char* aName) { PrivPlayName(aName); }
	// The state aName started aTimeOffset seconds into its animation.
	void PlayStateAt(const char* aName, f32 aTimeOffset);
	void UpdateDamageLook();
	void Alert();
	const std::string& GetAnimation() const { return myAnimation; }
	u32 GetAnimationStarts() const { return myAnimationStarts; }
	s32 GetAnimationIndex() const { return myAnimationIndex; }
	s32 GetDamageLook() const { return myDamageLook; }
	f32 GetNextIdleTime() const { return myNextIdleTime; }

	// Visibility: the fog of war's (fading), and inside or outside carriers.
	void SetVisible(bool aVisibleFlag, u32 aModelFlagValue = 0, bool aHideModelFlag = false);
	void SetShownOutsideContainer(bool aShownFlag);
	// Switched off at once (shown flag cleared) with the show timer at 1 s:
	// what boarding does.
	void SwitchOff();
	// False while the unit sits in a building or is held by a carrier.
	bool IsFree() const;
	void Blink(bool anOnFlag);
	bool IsVisible() const { return myVisibleFlag; }
	// The representation's shown flag.
	bool IsModelShown() const;
	f32 GetShowTimer() const { return myShowTimer; }
	bool IsPulsing() const { return myPulseFlag; }

	// Placement.
	void SetPosition(const f32 (&aPosition)[3]);
	void SetOrientationHPB(f32 aHeading, f32 aPitch, f32 aBank);
	void SetPose(const PLP_Pose& aPose);
	// The pose of a spring vehicle's model: through the main part of the
	// physical representation when it has one (teleported when asked, else
	// moved; its resting parts follow), otherwise set as it is. The main
	// body takes the place of its bone in the posed model.
	void PlaceBody(const PLP_Pose& aPose, bool aTeleportFlag);
	const PLP_Pose& GetPose() const { return myPose; }
	// One bone's rotation (heading, pitch, bank); nothing without a model or
	// for bone -1.
	void SetBoneRotation(s32 aBone, f32 aHeading, f32 aPitch, f32 aBank);
	s32 GetBoneIndex(const char* aName) const;
	// The model's rotation and the angles read from it; without a model
	// those of the pose.
	QC_Matrix33 GetRotation() const;
	f32 GetModelPitch() const;
	f32 GetModelHeading() const;

	PL3D_Rep* GetModel() const { return myRep; }
	QR_MainObject* GetMainObject() const;
	PLP_PhysRep* GetPhysRep() const { return myPhysRep.get(); }
	// Half the main body's size in x and in z; the type's radius without a
	// main body.
	f32 GetBodyHalfWidth() const;
	f32 GetBodyHalfLength() const;
	f32 GetRadius() const;

	// A test makes the world's representation fail while set.
	static inline bool ourFailCreateFlag = false;
	// The random numbers of the dressing and the idle times, in [0, 1): the
	// view's own sequence (a test may script them).
	static f32 DrawRandom();
	static inline f32 (*ourRandomFloat)() = &DrawRandom;

private:
	explicit PLP_VisualRep(PLP_Unit& aUnit);
	bool PrivMayPlay() const;
	void PrivPlayName(const char* aName);
	void PrivRefreshIdleTime();
	void PrivDress();
	void PrivSwitchOn();
	[[nodiscard]] bool PrivCreatePhysics(const Ice* aRepData);

	PL3D_Rep* myRep = nullptr; // owned
	std::unique_ptr<PLP_PhysRep> myPhysRep;
	PLP_Pose myPose;
	std::string myAnimation = "STND";
	u32 myAnimationStarts = 0;
	f32 myShowTimer = 0.0f;
	s32 myDamageLook = 7;
	s32 myAnimationIndex = 0;
	f32 myNextIdleTime = 0.0f;
	bool myVisibleFlag = false;
	bool myPulseFlag = false;
};
