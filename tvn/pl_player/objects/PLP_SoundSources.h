// Positional ambient sounds of the world.
//
// PLP_AmbientSoundSource: one managed sound looping at a fixed place (saved
// as "PLP_SoundSource"; the class name is taken by the units' sound part).
// PLP_MultiSoundSource: several looping sounds in bands of rising
// destruction; the destruction grid tells it the level of its cell and it
// moves forward through the bands (birds give way to fire).
// PLP_SoundSourceContainer: every source of the map, made from the map's
// ambient sound instances ("TvnedAmbientSoundInstance" in "myMiscInstances")
// and the sound database's "QS_Sound", "QS_MultiSound" and "QS_SoundGroup"
// definitions, found by the hash of their names.
// PLP_ConstantPropSoundSource: the sound a prop plays while it stands (its
// type's "myConstantSoundSource", a sound description naming a managed
// sound of the map's sound file), made and started by the prop's
// initialisation, stopped when the prop is destroyed or thrown away.
//
// A missing sound engine, definition or managed sound leaves a source
// silent; nothing fails (a prop's sound logs a managed sound it cannot
// have). Sources own their instances. Main thread only.
#pragma once

#include "PLCO_Persistent.h"
#include "PLCO_SoundDescription.h"
#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QC_Vector3.h"
#include "TVNO_DestructionGrid.h"

#include <map>
#include <vector>

class Ice;
class PLCO_MissionInfo;
class QS2_SoundInstance;
class TVNP_Prop;

class PLP_AmbientSoundSource : public PLCO_Persistent<PLP_AmbientSoundSource>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_AmbientSoundSource";

	// Starts the managed sound anId (0: none) looping at aPosition.
	PLP_AmbientSoundSource(s32 aName, s32 anId, const QC_Vector3f& aPosition);
	~PLP_AmbientSoundSource() override;
	PLP_AmbientSoundSource(const PLP_AmbientSoundSource&) = delete;
	PLP_AmbientSoundSource& operator=(const PLP_AmbientSoundSource&) = delete;

	s32 GetName() const { return myName; }
	s32 GetSoundId() const { return mySoundId; }
	const QC_Vector3f& GetSourcePosition() const { return myPosition; }
	QS2_SoundInstance* GetInstance() const { return myInstance; }

	// A new, unstarted instance of managed sound anId placed at aPosition;
	// null without engine, id or sound.
	static QS2_SoundInstance* CreateInstanceOf(s32 anId, const QC_Vector3f& aPosition);

protected:
	s32 myName;
	s32 mySoundId;
	QC_Vector3f myPosition;
	QS2_SoundInstance* myInstance = nullptr;
};

class PLP_MultiSoundSource : public PLP_AmbientSoundSource, public TVNO_IDestructionGridObservable
{
public:
	static PLP_MultiSoundSource* Create(s32 aName, const QC_Vector3f& aPosition);
	~PLP_MultiSoundSource() override;

	// Adds a band up to aThreshold playing managed sound anId; false when
	// the sound is missing.
	bool AddStep(s32 anId, f32 aThreshold);
	// Moves to the first band above aValue when aValue passes the current
	// band's threshold.
	void OnDestructionLevelChanged(f32 aValue) override;
	const QC_Vector3f* GetPosition() override { return &myPosition; }

	f32 GetCurrentThreshold() const { return myCurrentThreshold; }
	// The playing band's instance, or null.
	QS2_SoundInstance* GetPlayingInstance() const { return myPlaying; }
	s32 GetStepCount() const { return mySteps.Count(); }

private:
	PLP_MultiSoundSource(s32 aName, const QC_Vector3f& aPosition);

	struct Step
	{
		f32 myThreshold;
		QS2_SoundInstance* myInstance;
	};

	QC_GrowingArray<Step> mySteps;
	QS2_SoundInstance* myPlaying = nullptr;
	f32 myCurrentThreshold = -1.0f;
};

class PLP_SoundSourceContainer : public PLCO_Persistent<PLP_SoundSourceContainer>
{
public:
	static constexpr const char* ourPersistentTypeName = "PLP_SoundSourceContainer";

	// aGrid: the view's destruction grid (not owned; outlives the container).
	static PLP_SoundSourceContainer* Create(TVNO_DestructionGrid* aGrid);
	~PLP_SoundSourceContainer() override;

	// The sources of aMission's ambient sound instances, defined in
	// aDatabase ("mySoundTypes"). Always true.
	bool LoadAmbientInstances(const PLCO_MissionInfo* aMission, const Ice* aDatabase);
	// One source of definition aType (a name hash) at aPosition.
	void CreateSource(const QC_Vector3f& aPosition, s32 aName, const Ice* aDatabase, u32 aType);

	// A yellow line from each source up 50 units, with the renderer's debug
	// lines (the developer's statistics overlay).
	void DrawDebug() const;

	s32 GetSourceCount() const { return mySources.Count(); }
	s32 GetMultiSourceCount() const { return myMultiSources.Count(); }
	PLP_AmbientSoundSource* GetSource(s32 anIndex) const { return mySources[anIndex]; }
	PLP_MultiSoundSource* GetMultiSource(s32 anIndex) const { return myMultiSources[anIndex]; }

private:
	explicit PLP_SoundSourceContainer(TVNO_DestructionGrid* aGrid);

	struct MultiStep
	{
		s32 mySoundId;
		f32 myThreshold;
	};

	// Registers the definition named aHash found in aNode (depth first);
	// false when not found.
	bool PrivRegisterSound(const Ice* aNode, u32 aHash);
	void PrivRegisterMultiSound(const Ice* aDefinition, const Ice* aHolder, u32 aHash);

	QC_GrowingArray<PLP_AmbientSoundSource*> mySources;
	QC_GrowingArray<PLP_MultiSoundSource*> myMultiSources;
	std::map<u32, std::vector<MultiStep>> myMultiSounds;
	TVNO_DestructionGrid* myGrid;
};

class PLP_ConstantPropSoundSource
{
public:
	// The holder of aNode's sound (a sound description) at aProp's place,
	// not started. Without a sound engine: a holder without a sound. A
	// description without a sound gives none silently; a sound that is not
	// a managed sound logs "Failed to get sound %d (%s)", one of which no
	// instance can be made "Failed to get sound for template %d (%s)" (the
	// node's name hash and "mySound"), and gives none.
	static PLP_ConstantPropSoundSource* Create(const Ice* aNode, const TVNP_Prop& aProp);
	// Moves aHolder's sound (none: nothing).
	static void SetPosition(PLP_ConstantPropSoundSource* aHolder, f32 aX, f32 aY, f32 aZ);
	~PLP_ConstantPropSoundSource();
	PLP_ConstantPropSoundSource(const PLP_ConstantPropSoundSource&) = delete;
	PLP_ConstantPropSoundSource& operator=(const PLP_ConstantPropSoundSource&) = delete;

	// Starts the sound from its beginning at full volume, looping; a
	// playing sound is left alone.
	void Play();
	// Stops a playing sound (its played time grows by the time since its
	// start); nothing when it is not playing.
	void Stop();

	// The held instance (null: a silent holder).
	QS2_SoundInstance* GetInstance() const { return myInstance; }
	const PLCO_SoundDescription& GetDescription() const { return myDescription; }

private:
	PLP_ConstantPropSoundSource() = default;
	// Returns the instance to the sound engine.
	void PrivRelease();

	PLCO_SoundDescription myDescription;
	QS2_SoundInstance* myInstance = nullptr;
};
