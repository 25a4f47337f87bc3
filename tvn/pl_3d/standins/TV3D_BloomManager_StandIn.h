// TV3D_BloomManager_StandIn: the bloom manager of the post effects
// (subsystem 27, TV3D_BloomManager) until it is built: whether it is enabled,
// the set-up's default bloom file and text, and the set-up changes the
// world's frame update asks of it (the set-up in force fades out over the
// first time, the new one in over the second). The world renderer set-up
// owns it and points ourInstance at it. TV3D_BloomManager replaces it.
#pragma once

#include "QC_Types.h"

#include <string>

class TV3D_BloomManager_StandIn
{
public:
	static inline TV3D_BloomManager_StandIn* ourInstance = nullptr;

	void ChangeSetup(const std::string& aFile, const std::string& aText, f32 aFadeOutTime, f32 aFadeInTime)
	{
		myFile = aFile;
		myText = aText;
		myFadeOutTime = aFadeOutTime;
		myFadeInTime = aFadeInTime;
		++myChangeCount;
	}

	bool myEnabledFlag = true;
	std::string myDefaultFile;
	std::string myDefaultText;
	// The last change asked for.
	std::string myFile;
	std::string myText;
	f32 myFadeOutTime = 0.0f;
	f32 myFadeInTime = 0.0f;
	s32 myChangeCount = 0;
};
