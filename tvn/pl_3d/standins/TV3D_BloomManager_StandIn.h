// TV3D_BloomManager_StandIn: the bloom manager of the post effects
// (subsystem 27, TV3D_BloomManager) until it is built: whether it is enabled,
// the set-up's default bloom file and text, and the set-up changes the
// world's frame update asks of it (the set-up in force fades out over the
// first time, the new one in over the second), and the set-up stack a
// briefing room applies and removes again. It draws nothing: Render only
// counts the frames it was asked to draw. The world renderer set-up owns it
// and points ourInstance at it. TV3D_BloomManager replaces it.
#pragma once

#include "QC_Types.h"

#include <algorithm>
#include <string>
#include <vector>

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

	void SwitchOn() { myEnabledFlag = true; }
	// The active set-ups become the one set-up aName of the file aFile.
	void ResetSetupStack(const std::string& aFile, const std::string& aName)
	{
		myFile = aFile;
		myActiveSetups.assign(1, aName);
	}
	// Blends to the set-up aName over the three times; nothing changes when
	// it is on top already.
	void BlendTo(const std::string& aName, f32 aFadeOutTime, f32 aHoldTime, f32 aFadeInTime)
	{
		(void)aHoldTime;
		if (!myActiveSetups.empty() && myActiveSetups.back() == aName)
			return;
		myActiveSetups.push_back(aName);
		myFadeOutTime = aFadeOutTime;
		myFadeInTime = aFadeInTime;
	}
	void RemoveSetup(const std::string& aName)
	{
		myActiveSetups.erase(std::remove(myActiveSetups.begin(), myActiveSetups.end(), aName), myActiveSetups.end());
	}
	void Render() { ++myRenderCount; }

	bool myEnabledFlag = true;
	std::vector<std::string> myActiveSetups;
	s32 myRenderCount = 0;
	std::string myDefaultFile;
	std::string myDefaultText;
	// The last change asked for.
	std::string myFile;
	std::string myText;
	f32 myFadeOutTime = 0.0f;
	f32 myFadeInTime = 0.0f;
	s32 myChangeCount = 0;
};
