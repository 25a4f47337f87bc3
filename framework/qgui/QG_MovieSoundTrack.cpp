// A GUI movie's sound track: decoded whole through the movie layer, handed
// to the sound engine as a WAV file in memory, played while the movie plays.
#include "QG_BinkMovie.h"

#include "QC_Str.h"
#include "QG_MovieSound.h"
#include "QS2_Engine.h"

#include <cstdint>
#include <cstring>

namespace
{
	void locAppend32(std::vector<u8>& aBytes, u32 aValue)
	{
		for (s32 i = 0; i < 4; ++i)
			aBytes.push_back(u8(aValue >> (8 * i)));
	}
	void locAppend16(std::vector<u8>& aBytes, u32 aValue)
	{
		aBytes.push_back(u8(aValue));
		aBytes.push_back(u8(aValue >> 8));
	}
}

void QG_BinkMovie::PrivOpenSound(const char* aFileName)
{
	if (mySoundTrack < 0 || !QS2_Engine::ourEngine)
		return;
	QG_MovieSound sound;
	if (!QG_DecodeMovieSound(aFileName, sound))
		return;
	const u32 dataBytes = u32(sound.mySamples.size() * sizeof(s16));
	const u32 channels = u32(sound.myChannels);
	mySoundData.clear();
	mySoundData.reserve(44 + dataBytes);
	const u8 riff[4] = {'R', 'I', 'F', 'F'};
	mySoundData.insert(mySoundData.end(), riff, riff + 4);
	locAppend32(mySoundData, 36 + dataBytes);
	const u8 wave[8] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
	mySoundData.insert(mySoundData.end(), wave, wave + 8);
	locAppend32(mySoundData, 16);
	locAppend16(mySoundData, 1); // PCM
	locAppend16(mySoundData, channels);
	locAppend32(mySoundData, u32(sound.myRate));
	locAppend32(mySoundData, u32(sound.myRate) * channels * 2);
	locAppend16(mySoundData, channels * 2);
	locAppend16(mySoundData, 16);
	const u8 data[4] = {'d', 'a', 't', 'a'};
	mySoundData.insert(mySoundData.end(), data, data + 4);
	locAppend32(mySoundData, dataBytes);
	const size_t start = mySoundData.size();
	mySoundData.resize(start + dataBytes);
	std::memcpy(mySoundData.data() + start, sound.mySamples.data(), dataBytes);
	QC_Str<char> name;
	name.Format("BinkMovie_%x.wav", u32(reinterpret_cast<uintptr_t>(this)));
	mySound = QS2_Engine::CreateSoundFromFile(name, 0, mySoundData.data(), u32(mySoundData.size()));
	if (mySound)
		mySound->myVolume = myVolume;
}

void QG_BinkMovie::PrivUpdateSound()
{
	if (!mySound)
		return;
	if (IsHeld())
	{
		if (mySoundStartedFlag)
			mySound->Pause(true);
		return;
	}
	mySound->myVolume = myVolume;
	if (!mySoundStartedFlag)
		mySoundStartedFlag = mySound->Play(false, 0.0f, 1);
	else
		mySound->Pause(false);
}

void QG_BinkMovie::PrivCloseSound()
{
	if (mySound && QS2_Engine::ourEngine)
		mySound->Destroy();
	mySound = nullptr;
	mySoundData.clear();
}
