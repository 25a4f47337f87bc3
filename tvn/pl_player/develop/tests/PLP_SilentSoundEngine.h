// A sound engine with no output for the view's tests: what the overlays read
// (loaded sounds, budget groups, the 2D list) is filled in by hand.
#pragma once

#include "QS2_Engine.h"

class PLP_SilentSoundEngine : public QS2_Engine
{
public:
	// Instances that play nothing (the view's preloaded sounds and the
	// props' constant sounds take them).
	QS2_SoundInstance* CreateInstance(QS2_Sound* aSound) override
	{
		if (!aSound)
			return nullptr;
		QS2_SoundInstance* instance = new QS2_SoundInstance;
		instance->mySound = aSound;
		++aSound->myReferenceCount;
		instance->myHandles = new QS2_ChannelHandle[aSound->myChannelCount];
		instance->myParams = new QS2_ChannelParams[aSound->myChannelCount];
		instance->myUserData = new void*[aSound->myChannelCount]();
		return instance;
	}
	void Unmute() override {}
	void Mute() override {}
	void DestroyInstance(QS2_SoundInstance* anInstance) override
	{
		if (!anInstance)
			return;
		delete[] anInstance->myHandles;
		delete[] anInstance->myParams;
		delete[] anInstance->myUserData;
		QS2_ReleaseSound(anInstance->mySound);
		delete anInstance;
	}
	void PauseAll() override {}
	void ResumeAll() override {}
	u32 DecodeToPcm(u8**, QS2_File*) override { return 0; }
	u32 GetTimeMs() override { return 0; }
	void PlayChannels(QS2_SoundInstance*) override {}
	void StopChannels(QS2_SoundInstance*) override {}
	void PauseInstance(QS2_SoundInstance*, bool) override {}
	f32 GetPosition(QS2_SoundInstance*) override { return 0.0f; }
	void SetPosition(QS2_SoundInstance*, f32) override {}
	void UpdateInstances(QC_GrowingArray<QS2_SoundInstance*>&) override {}
	void ReleaseDecodedBuffer(u32) override {}
};
