// A sound engine with no output for the view's tests: what the overlays read
// (loaded sounds, budget groups, the 2D list) is filled in by hand.
#pragma once

#include "QS2_Engine.h"

class PLP_SilentSoundEngine : public QS2_Engine
{
public:
	QS2_SoundInstance* CreateInstance(QS2_Sound*) override { return nullptr; }
	void Unmute() override {}
	void Mute() override {}
	void DestroyInstance(QS2_SoundInstance*) override {}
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
