// TV3D_RAdeziPlayer_StandIn: the 3D world's in-engine movie player until it
// exists. It plays nothing: it keeps what the movie module asked of it, so a
// script's requests can be checked. Main thread only.
#pragma once

#include "QC_Types.h"

#include <string>

class TV3D_RAdeziPlayer_StandIn
{
public:
	static TV3D_RAdeziPlayer_StandIn& GetInstance()
	{
		static TV3D_RAdeziPlayer_StandIn ourPlayer;
		return ourPlayer;
	}
	bool Start(const char* aFile, const char* aClass)
	{
		myFile = aFile;
		myClass = aClass;
		++myStarts;
		return true;
	}
	bool PreStartMusic(const char* aFile, const char* aClass, f32 aValue)
	{
		myMusicFile = aFile;
		myClass = aClass;
		myMusicValue = aValue;
		return true;
	}
	bool Preload(const char* aFile, const char* /*aClass*/, bool /*aFlag*/)
	{
		myPreloaded = aFile;
		return true;
	}
	void Unload() { myFile.clear(); }
	void ControlScriptCamera(const char* aName)
	{
		myScriptCameraFlag = true;
		myScriptCamera = aName;
	}
	void ReleaseScriptCamera() { myScriptCameraFlag = false; }
	void SetGetY(const char* anObject, bool aFlag)
	{
		myGetYObject = anObject;
		myGetYFlag = aFlag;
	}

	std::string myFile;
	std::string myClass;
	std::string myMusicFile;
	std::string myPreloaded;
	std::string myScriptCamera;
	std::string myGetYObject;
	f32 myMusicValue = 0.0f;
	u32 myStarts = 0;
	bool myScriptCameraFlag = false;
	bool myGetYFlag = false;
};
