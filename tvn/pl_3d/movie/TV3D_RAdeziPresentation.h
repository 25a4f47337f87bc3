// The presentation the in-engine movie player plays: pages read from a
// member of a game data file, each naming its cinematic, narration and
// music, its length, scene settings and timed events; the typed texts and
// subtitles events make; the sound slots and light records the player keeps.
// Plain data; TV3D_RAdeziPlayer reads, plays and owns it.
#pragma once

#include "QC_Types.h"

#include <memory>
#include <string>
#include <vector>

class QM_Movie;
class QR_Light;
class QS2_SoundInstance;

struct TV3D_RAdeziEvent
{
	std::string myType;
	s32 myIndex = 0;
	f32 myTimeOffset = 0.0f; // seconds from the page start
	std::string myParameters;
	std::string myFile;
	std::u16string myText;
};

struct TV3D_RAdeziPresentationPage
{
	std::string mySoundFile;
	std::string myMusicSoundFile;
	f32 mySoundVolume = 0.0f;
	f32 myMusicSoundVolume = 0.0f;
	f32 myTimeInSeconds = 0.0f;
	f32 myStartTimeOffset = 0.0f;
	f32 mySoundStartTimeOffset = 0.0f;
	std::vector<TV3D_RAdeziEvent> myEvents;
	std::string myMovieFile;
	bool myInMap = false;
	std::string myEndPagePythonCall;
	bool myShouldRenderWaterReflections = false;
	// In-map data.
	f32 myPosition[3] = {0.0f, 0.0f, 0.0f};
	f32 myRotation = 0.0f; // degrees
	f32 myInMapNearPlane = 0.0f;
	// Out-of-map data.
	std::string myBloomConfigFile;
	std::string myBloomSetup;
	std::string myEnvMap;
	std::string mySideSpecLightParams;
	bool myForceShadows = false;
	f32 myOutOfMapNearPlane = 0.0f;
	s32 myBackgroundColor[3] = {0, 0, 0};
	f32 myFogStart = 0.0f;
	f32 myFogEnd = 0.0f;
	f32 myFogThreshold = 0.0f;
	f32 myFogExponent = 0.0f;
};

struct TV3D_RAdeziTextSound
{
	std::string myFile;
	f32 myVolume = 0.0f;
};

struct TV3D_RAdeziPresentation
{
	TV3D_RAdeziPresentation();
	~TV3D_RAdeziPresentation();
	TV3D_RAdeziPresentation(const TV3D_RAdeziPresentation&) = delete;
	TV3D_RAdeziPresentation& operator=(const TV3D_RAdeziPresentation&) = delete;

	// The current page's movie (owned; null between pages or when owned by
	// the page's briefing room).
	QM_Movie* myMovie = nullptr;
	std::vector<TV3D_RAdeziTextSound> myTextSounds;
	std::vector<TV3D_RAdeziPresentationPage> myPages;
	std::string myExtraTextureSuffix; // kept; nothing uses it
	std::string myMusic;
	f32 myAspectRatio = 0.0f; // 0: not given
};

// A timed text: a typed caption or a subtitle line.
struct TV3D_RAdeziText
{
	std::u16string myText;
	f32 myX = 0.0f; // fractions of the screen
	f32 myY = 0.0f;
	s32 mySoundedCharacters = 0;
	f32 myStartTime = 0.0f; // presentation clock
	f32 mySecondsPerCharacter = 0.1f;
	u32 myColor = 0xFFFFFFFF;
	f32 myDuration = 10.0f;
	f32 myFadeTime = 1.0f;
	s32 myFont = 0;
	bool myTypingSoundFlag = false;
};

// A sound slot: the file it plays and its instance (null when none).
struct TV3D_RAdeziSound
{
	std::string myFile;
	QS2_SoundInstance* mySound = nullptr;
};

// A light of the current movie with its colour as loaded.
struct TV3D_RAdeziLight
{
	QR_Light* myLight = nullptr; // borrowed from the movie
	f32 myIntensity = 0.0f;
	f32 myColor[3] = {0.0f, 0.0f, 0.0f};
};
