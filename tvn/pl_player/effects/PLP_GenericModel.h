// PLP_GenericModel: one model shown in the world for a time (kind 2),
// optionally moving along a spline path, optionally with a looping sound and
// sounds bound to its bones: the script models of the effect container (and
// later the order, request and ability markers). A lifetime of 0 keeps the
// model until it is destroyed; destruction plays its "DEAD" animation and
// fades it out over one second.
//
// The name is a model file (ending ".qrb" in any case) or the name of a model
// of the world's script-model table. Owned by its creator (the effect
// container's generic models); owns its representation and its path.
// Main thread only.
#pragma once

#include "PLP_Effect.h"

#include "PLCO_SoundDescription.h"
#include "QC_Types.h"
#include "QC_Vector3.h"

#include <vector>

class PL3D_Rep;
class QC_Matrix33;
class QS2_SoundInstance;
class TVNO_SplinePath;
struct PLP_EffectContext;

class PLP_GenericModel : public PLP_Effect
{
public:
	struct Description
	{
		const char* myModelFile = nullptr;
		QC_Vector3f myPosition;
		f32 myLifetime = 0.0f; // seconds; 0 never ends by time
		QC_Vector3f myDirection;
		const PLCO_SoundDescription* mySound = nullptr;
		// Handed over to the model (released with it); may be null.
		TVNO_SplinePath* myPath = nullptr;
		s32 myKey = 0;
	};

	// Null when the model cannot be made (the path is released then too).
	[[nodiscard]] static PLP_GenericModel* Create(const PLP_EffectContext& aContext, const Description& aDescription);
	~PLP_GenericModel() override;

	bool Update() override;
	void DebugDraw() override {}
	// Plays the managed sound named aSoundName (its id is the name's hash)
	// at the bone aBoneName of the model; the sound follows the bone every
	// update and is released with the model. False (logged) when the model
	// has no such bone, the sound is not known or no instance can be had;
	// without a sound engine true and nothing else.
	bool BindSoundToBone(const char* aBoneName, const char* aSoundName);
	// Shows the model at alpha 255.
	void Show();
	// Ends aSeconds from now (the model's time runs from now); 0 or less:
	// it has ended.
	void EndIn(f32 aSeconds);

	s32 GetId() const { return myId; }
	PL3D_Rep* GetRep() const { return myRep; }
	bool HasEnded() const { return myEndedFlag; }
	// The sound instances bound to bones, in binding order (owned).
	// The looping sound of the model's sound description.
	const QS2_SoundInstance* GetSound() const { return mySoundInstance; }
	u32 GetBoneSoundCount() const { return u32(myBoneSounds.size()); }
	const QS2_SoundInstance* GetBoneSound(u32 anIndex) const { return myBoneSounds[anIndex].myInstance; }
	const QC_Vector3f& GetPosition() const { return myPosition; }

	// The rows (right, up, forward) of a direction; the identity when it is
	// parallel to the up axis.
	static QC_Matrix33 OrientationOf(const QC_Vector3f& aDirection);

	static constexpr f32 ourFadeTime = 1.0f;

private:
	PLP_GenericModel(const PLP_EffectContext& aContext, const Description& aDescription);
	[[nodiscard]] bool PrivInit(const Description& aDescription);
	QC_Vector3f PrivPathPosition(f32 aTime) const;
	// Moves every bone sound to its bone's place in the world.
	void PrivPlaceBoneSounds();
	void PrivStopBoneSounds();

	struct BoneSound
	{
		s32 myBone;
		QS2_SoundInstance* myInstance;
	};

	const PLP_EffectContext& myContext;
	s32 myId;
	PL3D_Rep* myRep = nullptr;
	f32 myEndTime;
	TVNO_SplinePath* myPath;
	PLCO_SoundDescription mySound;
	// The looping sound made from mySound (owned); null without one.
	QS2_SoundInstance* mySoundInstance = nullptr;
	f32 myStartTime;
	f32 myLastUpdateTime;
	QC_Vector3f myPosition;
	QC_Vector3f myBasePosition;
	bool myEndedFlag = false;
	QC_Vector3f myDirection;
	std::vector<BoneSound> myBoneSounds;
};
