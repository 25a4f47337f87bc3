/*
 * Plays a presentation: a list of pages, each with a movie, sounds and timed events, shown either
 * inside the world's frame or in a briefing room of its own. Start reads the pages and calls
 * ChangePage, which resets the clocks and lets LoadRAdezi take the preloaded movie or load it;
 * Update then moves the clock, fires events and goes on to the next page or unloads. The movie
 * belongs to the presentation for an in-map page and to the room otherwise, and GetMovie hides the
 * difference. Script calls can end the presentation in the middle of a frame, so Update and
 * CheckEvents test myPresentation again after them.
 */
#include "TV3D_RAdeziPlayer.h"
#include "QR_Render.h"

#include "PL3D_Render.h"
#include "PL3D_Rep.h"
#include "PL3D_World.h"
#include "TV3D_BriefingRoom.h"
#include "TV3D_RAdeziPage.h"
#include "TV3D_ShadowManager.h"

#include "Ice.h"
#include "PLCO_DataFile.h"
#include "PLCO_GameOptions.h"
#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QC_Random.h"
#include "QG_GuiDrawer.h"
#include "QI_Time.h"
#include "QM_Movie.h"
#include "QR_Light.h"
#include "QR_MainObject.h"
#include "QR_SplinePath.h"
#include "QR_Texture.h"
#include "QS2_Engine.h"
#include "QT_Supervisor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	// Frees a parsed tree through Ice::Delete on every way out of the reading functions, the early
	// returns included.
	struct locIceDeleter
	{
		void operator()(Ice* aRoot) const { Ice::Delete(aRoot); }
	};
	using locIceFile = std::unique_ptr<Ice, locIceDeleter>;

	// A missing member reads as an empty string, so callers test for empty and not for null.
	std::string locText(const Ice* aNode, const char* aName)
	{
		const char* value = Ice::GetMemberValue(aNode, aName, Ice::FAIL_SILENT);
		return value ? value : "";
	}
	// A missing member reads as 0 and cannot be told from a written 0; the page defaults and the
	// sound volume rely on that.
	f32 locNumber(const Ice* aNode, const char* aName)
	{
		return Ice::GetMember(aNode, aName, Ice::FAIL_SILENT) ? Ice::GetMemberValueFloat(Ice::FAIL_SILENT, aName, aNode)
															   : 0.0f;
	}
	std::u16string locWide(const char16_t* aText)
	{
		return aText ? std::u16string(aText) : std::u16string();
	}

	// The ASCII part of a wide text (the numbers of a subtitle's times).
	std::string locNarrow(const std::u16string& aText)
	{
		// Gives one character for each UTF-16 unit, with '?' for the ones outside ASCII, so
		// positions in the result match those in the wide text.
		std::string narrow;
		for (char16_t c : aText)
			narrow += c < 0x80 ? char(c) : '?';
		return narrow;
	}

	void locSetPlanes(f32 aNear, f32 aFar)
	{
		PL3D_World::ourGlobals.myNearPlane = aNear;
		PL3D_World::ourGlobals.myFarPlane = aFar;
	}
}

// Hooks into the game. Each is tested before it is called, so the player also runs with hooks left
// unset.
TV3D_RAdeziPlayer::Links TV3D_RAdeziPlayer::ourLinks;

TV3D_RAdeziPresentation::TV3D_RAdeziPresentation() = default;

// Deletes a movie still held here. A movie given to a briefing room is not stored in the
// presentation, so it is not deleted twice.
TV3D_RAdeziPresentation::~TV3D_RAdeziPresentation()
{
	if (myMovie)
	{
		myMovie->Unload();
		delete myMovie;
	}
}

TV3D_RAdeziPlayer::TV3D_RAdeziPlayer()
{
	myEventSounds.reserve(10);
	myTexts.reserve(2);
	// Kept for Unload. Update saves the value again when an in-map page brings its own near plane.
	mySavedNearPlane = PL3D_World::ourGlobals.myNearPlane;
	// The first player made becomes the shared instance; a later one leaves both pointers alone,
	// and the destructor clears them only when they point to itself.
	if (!ourInstance)
		ourInstance = this;
	if (!PL3D_MovieObjects::ourInstance)
		PL3D_MovieObjects::ourInstance = this;
}

TV3D_RAdeziPlayer::~TV3D_RAdeziPlayer()
{
	// A running preload is waited for by the page's deletion.
	myPreloadedPage.reset();
	// Returns early when no presentation is loaded, so the representations and sounds are dealt
	// with once more below.
	Unload();
	PrivDeleteShadowReps();
	// The narration is let go only once it has ended.
	if (myPageSound.mySound && !myPageSound.mySound->IsPlaying())
		PrivReleaseSound(myPageSound);
	PrivReleaseSound(myMusicSound);
	if (ourInstance == this)
		ourInstance = nullptr;
	if (PL3D_MovieObjects::ourInstance == this)
		PL3D_MovieObjects::ourInstance = nullptr;
}

// The room is asked first: while it exists it holds the shown movie, and the presentation's own
// pointer is null.
QM_Movie* TV3D_RAdeziPlayer::GetMovie() const
{
	if (myBriefingRoom)
		return myBriefingRoom->GetMovie();
	return myPresentation ? myPresentation->myMovie : nullptr;
}

// ---------------------------------------------------------------------------
// An in-map page's models in the world's frame

QM_Movie* TV3D_RAdeziPlayer::PrivInMapMovie() const
{
	// ChangePage sets myInMapFlag before the old page is cleared, so the flag alone could name a
	// room's movie; hence the test for the room. The world hooks below do nothing when this gives
	// null.
	return myInMapFlag && !myBriefingRoom && myPresentation ? myPresentation->myMovie : nullptr;
}

void TV3D_RAdeziPlayer::PrivUpdateVisibleModels(bool aWithLightsFlag)
{
	QM_Movie* movie = PrivInMapMovie();
	if (!movie)
		return;
	for (QM_MovieItem* item : movie->myItems)
	{
		// Items that are not models give null and are passed over. A model whose top colour byte
		// is 0 is not updated either: 0x00FFFFFF is skipped, 0x01FFFFFF is not.
		QR_MainObject* object = item->myType == QM_ITEM_MODEL ? item->GetMainObject() : nullptr;
		if (object && (object->myColor >> 24) != 0)
			object->Update(object->myMatrix, aWithLightsFlag);
	}
}

void TV3D_RAdeziPlayer::UpdateModelsAndEmitters(QR_View* /*aView*/)
{
	// As the movie's own view update does; the movies carry no particle
	// emitters of their own.
	PrivUpdateVisibleModels(true);
}

void TV3D_RAdeziPlayer::UpdateModelsForReflection()
{
	// The frame's update has run: the mirror image needs no second step of
	// the models' lights.
	PrivUpdateVisibleModels(false);
}

void TV3D_RAdeziPlayer::RenderModels(s32 aPass, s32 aLightMask)
{
	QM_Movie* movie = PrivInMapMovie();
	if (!movie)
		return;
	for (QM_MovieItem* item : movie->myItems)
	{
		QR_MainObject* object = item->myType == QM_ITEM_MODEL ? item->GetMainObject() : nullptr;
		// Here the item's active flag decides, not the colour byte that the update looks at.
		if (!object || !item->myActive)
			continue;
		object->myLightMask = aLightMask;
		object->Render(u32(aPass));
	}
}

void TV3D_RAdeziPlayer::RenderShadowReps()
{
	PL3D_World* world = PL3D_World::ourInstance;
	if (!world || !PrivInMapMovie())
		return;
	// Every representation is queued, also one whose model has a top colour byte of 0; the second
	// argument tells the world which case it is.
	for (PL3D_Rep* rep : myShadowReps)
		world->QueueShadow(rep, (rep->myModel->myColor >> 24) != 0);
}

// Must run before the movie is deleted, because the representations point to its models.
// ClearMovie keeps that order.
void TV3D_RAdeziPlayer::PrivDeleteShadowReps()
{
	for (PL3D_Rep* rep : myShadowReps)
	{
		// The model is the movie's.
		rep->myModel = nullptr;
		delete rep;
	}
	myShadowReps.clear();
}

bool TV3D_RAdeziPlayer::RendersWaterReflections() const
{
	// A negative page number turns into a huge size_t and fails the same comparison as one past
	// the end.
	return PrivInMapMovie() && size_t(myCurrentPage) < myPresentation->myPages.size()
		&& myPresentation->myPages[size_t(myCurrentPage)].myShouldRenderWaterReflections;
}

// ---------------------------------------------------------------------------
// Reading

bool TV3D_RAdeziPlayer::ReadPresentation(const char* aDataFile, const char* aMember)
{
	if (!aDataFile || !*aDataFile || !aMember || !*aMember)
		return false;
	locIceFile file(PLCO_LoadDataFile(aDataFile));
	const Ice* member = file ? Ice::GetMember(file.get(), aMember, Ice::FAIL_SILENT) : nullptr;
	const Ice* list = member ? Ice::GetMember(member, "myPresentation", Ice::FAIL_SILENT) : nullptr;
	if (!list)
		return false;
	const PL3D_Render* owner = PL3D_Render::GetInstance();
	const PLCO_GameOptions* options = owner ? owner->GetOptions() : nullptr;
	// Decided once per read: a change of the option shows with the next presentation. Without a
	// renderer or options there are no subtitles.
	const bool subtitlesFlag = options && options->myShowCutsceneSubtitles >= 2;

	// The pages are gathered in a local list and myPresentation is replaced only at the end, so a
	// failed read leaves it as it was.
	std::vector<TV3D_RAdeziPresentationPage> pages;
	const u32 count = Ice::GetNumMembers(list, true);
	for (u32 i = 0; i < count; ++i)
	{
		const Ice* entry = Ice::GetMemberAtIndex(list, i);
		TV3D_RAdeziPresentationPage page;
		page.mySoundFile = locText(entry, "mySoundFile");
		page.myMusicSoundFile = locText(entry, "myMusicSoundFile");
		page.mySoundVolume = locNumber(entry, "mySoundVolume");
		page.myMusicSoundVolume = locNumber(entry, "myMusicSoundVolume");
		page.myTimeInSeconds = locNumber(entry, "myTimeInSeconds");
		page.myStartTimeOffset = locNumber(entry, "myStartTimeOffset");
		page.mySoundStartTimeOffset = locNumber(entry, "mySoundStartTimeOffset");
		page.myMovieFile = locText(entry, "myMovieFile");
		page.myInMap = Ice::GetMemberValueBool(entry, "myInMap");
		page.myEndPagePythonCall = locText(entry, "myEndPagePythonCall");
		page.myShouldRenderWaterReflections = Ice::GetMemberValueBool(entry, "myShouldRenderWaterReflections");
		page.myPosition[0] = locNumber(entry, "myInMapData.myPosition.myX");
		page.myPosition[1] = locNumber(entry, "myInMapData.myPosition.myY");
		page.myPosition[2] = locNumber(entry, "myInMapData.myPosition.myZ");
		page.myRotation = locNumber(entry, "myInMapData.myRotation");
		page.myInMapNearPlane = locNumber(entry, "myInMapData.myNearPlane");
		page.myBloomConfigFile = locText(entry, "myOutOfMapData.myBloomConfigFile");
		page.myBloomSetup = locText(entry, "myOutOfMapData.myBloomSetup");
		page.myEnvMap = locText(entry, "myOutOfMapData.myEnvMap");
		page.mySideSpecLightParams = locText(entry, "myOutOfMapData.mySideSpecLightParams");
		page.myForceShadows = Ice::GetMemberValueBool(entry, "myOutOfMapData.myForceShadows");
		page.myOutOfMapNearPlane = locNumber(entry, "myOutOfMapData.myNearPlane");
		if (const Ice* colour = Ice::GetMember(entry, "myOutOfMapData.myBackgroundColor", Ice::FAIL_SILENT))
		{
			page.myBackgroundColor[0] = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myR", colour);
			page.myBackgroundColor[1] = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myG", colour);
			page.myBackgroundColor[2] = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myB", colour);
		}
		const Ice* fog = Ice::GetMember(entry, "myOutOfMapData.myFogSettings", Ice::FAIL_SILENT);
		if (fog)
		{
			page.myFogStart = locNumber(fog, "myFogStart");
			page.myFogEnd = locNumber(fog, "myFogEnd");
			page.myFogThreshold = locNumber(fog, "myFogThreshold");
			page.myFogExponent = locNumber(fog, "myFogExponent");
		}
		// Defaults.
		if (page.myInMapNearPlane == 0.0f)
			page.myInMapNearPlane = PL3D_World::ourGlobals.myNearPlane;
		if (page.myOutOfMapNearPlane == 0.0f)
			page.myOutOfMapNearPlane = 0.2f;
		// Applies only when the entry has fog settings. An end below 1, which includes a missing
		// end read as 0, moves the fog out to 10000 to 12000.
		if (fog && page.myFogEnd < 1.0f)
		{
			page.myFogStart = 10000.0f;
			page.myFogEnd = 12000.0f;
			page.myFogExponent = 2.0f;
		}
		// Events, then the subtitles as events after them.
		const Ice* events = Ice::GetMember(entry, "myEvents", Ice::FAIL_SILENT);
		page.myEvents.reserve(4);
		const u32 eventCount = events ? Ice::GetNumMembers(events, true) : 0;
		for (u32 e = 0; e < eventCount; ++e)
		{
			const Ice* node = Ice::GetMemberAtIndex(events, e);
			TV3D_RAdeziEvent event;
			event.myType = locText(node, "myType");
			event.myIndex = Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myIndex", node);
			event.myTimeOffset = locNumber(node, "myTimeOffset");
			event.myParameters = locText(node, "myParams");
			event.myFile = locText(node, "myFile");
			event.myText = locWide(Ice::GetMemberValueLocString(node, "myLocalizedText", Ice::FAIL_SILENT));
			page.myEvents.push_back(std::move(event));
		}
		const Ice* subtitles = subtitlesFlag ? Ice::GetMember(entry, "mySubTitles", Ice::FAIL_SILENT) : nullptr;
		const u32 subtitleCount = subtitles ? Ice::GetNumMembers(subtitles, true) : 0;
		for (u32 s = 0; s < subtitleCount; ++s)
		{
			const std::u16string line = locWide(Ice::GetValueLocString(Ice::GetMemberAtIndex(subtitles, s)));
			f32 start = 0.0f;
			f32 end = 0.0f;
			// A subtitle looks like "[1.5 - 4.0] Hello". Here the cut is at index 10 and the text
			// starts at 12. sscanf counts conversions and does not show a missing closing bracket,
			// so the cut is tested as well; a line that fails either test is left out.
			const size_t cut = line.find(u"] ", 1);
			if (std::sscanf(locNarrow(line).c_str(), "[%f - %f]", &start, &end) != 2 || cut == std::u16string::npos)
				continue;
			TV3D_RAdeziEvent event;
			event.myType = "SubTitle";
			event.myTimeOffset = start;
			char times[64];
			// The times travel as text, as other events' parameters do, and PrivMakeSubtitles
			// reads them back: 1.5 and 4.0 become "1.500000 4.000000".
			std::snprintf(times, sizeof(times), "%f %f", start, end);
			event.myParameters = times;
			event.myText = line.substr(cut + 2);
			page.myEvents.push_back(std::move(event));
		}
		pages.push_back(std::move(page));
	}
	// An empty list counts as a failed read, so a presentation that was read has at least one page
	// and ChangePage(0) finds it.
	if (pages.empty())
		return false;
	auto presentation = std::make_unique<TV3D_RAdeziPresentation>();
	presentation->myPages = std::move(pages);
	const Ice* sounds = Ice::GetMember(member, "myTextSounds", Ice::FAIL_SILENT);
	const u32 soundCount = sounds ? Ice::GetNumMembers(sounds, true) : 0;
	for (u32 s = 0; s < soundCount; ++s)
	{
		const Ice* node = Ice::GetMemberAtIndex(sounds, s);
		presentation->myTextSounds.push_back({locText(node, "myFile"), locNumber(node, "myVolume")});
	}
	presentation->myExtraTextureSuffix = locText(member, "myExtraTextureSuffix");
	presentation->myMusic = locText(member, "myMusic");
	presentation->myAspectRatio = locNumber(member, "myAspectRatio");
	myPresentation = std::move(presentation);
	return true;
}

// ---------------------------------------------------------------------------
// Starting, paging and stopping

bool TV3D_RAdeziPlayer::Start(const char* aDataFile, const char* aMember)
{
	if (myPresentation)
		Unload();
	if (!ReadPresentation(aDataFile, aMember))
		return false;
	// After PreStartMusic the old track is already saved and the music is running. Saving again
	// here would record the presentation's own music as the track to go back to.
	if (!myMusicPreStartedFlag)
	{
		mySavedTrack = ourLinks.myCurrentTrack ? ourLinks.myCurrentTrack() : "";
		if (!myPresentation->myMusic.empty())
		{
			if (ourLinks.mySetTrack)
				ourLinks.mySetTrack(myPresentation->myMusic.c_str(), 3.0f);
		}
		else if (ourLinks.myStopTrack)
			ourLinks.myStopTrack(1.0f);
	}
	myMusicPreStartedFlag = false;
	if (ourLinks.myScriptCameraExists && ourLinks.myScriptCameraExists())
	{
		if (ourLinks.myGrabScriptCamera)
			ourLinks.myGrabScriptCamera();
		if (ourLinks.mySetBars)
			ourLinks.mySetBars(1.0f, myPresentation->myAspectRatio);
	}
	// The setting from before the first event. ToggleShadows cannot switch shadows on when it is
	// false, and Unload puts it back.
	myShadowsAllowedFlag = myShadowsFlag;
	// A first page whose movie cannot be loaded still counts as started: ChangePage reports the
	// error itself and gives no result.
	ChangePage(0);
	if (ourLinks.myResetInput)
		ourLinks.myResetInput();
	return true;
}

bool TV3D_RAdeziPlayer::PreStartMusic(const char* aDataFile, const char* aMember, f32 aFadeTime)
{
	// A repeated call succeeds without doing anything, so the saved track is not overwritten by
	// the music just started.
	if (myMusicPreStartedFlag)
		return true;
	if (!aDataFile || !*aDataFile || !aMember || !*aMember)
		return false;
	locIceFile file(PLCO_LoadDataFile(aDataFile));
	const Ice* member = file ? Ice::GetMember(file.get(), aMember, Ice::FAIL_SILENT) : nullptr;
	if (!member)
		return false;
	const std::string music = locText(member, "myMusic");
	const char* current = ourLinks.myCurrentTrack ? ourLinks.myCurrentTrack() : nullptr;
	mySavedTrack = current ? current : "";
	if (music.empty())
	{
		if (ourLinks.myStopTrack)
			ourLinks.myStopTrack(aFadeTime);
	}
	else if (ourLinks.mySetTrack)
		ourLinks.mySetTrack(music.c_str(), std::max(aFadeTime, 0.01f));
	myMusicPreStartedFlag = true;
	return true;
}

void TV3D_RAdeziPlayer::ChangePage(s32 aPage)
{
	if (!myPresentation || aPage < 0 || size_t(aPage) >= myPresentation->myPages.size())
		return;
	myCurrentPage = aPage;
	TV3D_RAdeziPresentationPage& page = myPresentation->myPages[size_t(aPage)];
	// The narration of the page that ends goes on as the previous sound.
	if (myPageSound.mySound)
	{
		// Only one earlier narration can go on. With narrated pages A, B and C, entering C stops
		// A's narration and keeps B's.
		PrivReleaseSound(myPreviousSound);
		myPreviousSound = myPageSound;
		myPageSound = TV3D_RAdeziSound();
	}
	// A page that names no music leaves the running music alone; only a page with its own replaces
	// it.
	if (myMusicSound.mySound && !page.myMusicSoundFile.empty())
		PrivReleaseSound(myMusicSound);
	// Events count from myPageStartTime, the movie from myMovieStart. Both start equal, but Update
	// moves the second along while it holds the movie, so the movie's zero comes slightly after
	// the events' zero.
	myPageStartTime = myClock;
	myMovieStart = myClock;
	myLastEventTime = 0.0f;
	myInMapFlag = page.myInMap;
	myFramesSincePageChange = 0;
	std::memcpy(myInMapPosition, page.myPosition, sizeof(myInMapPosition));
	myInMapRotation = page.myRotation;
	PrivBuildInMapMatrix();

	const std::string movieFile = page.myMovieFile;
	if (!LoadRAdezi(movieFile.c_str(), page))
	{
		char text[512];
		std::snprintf(text, sizeof(text), "Error: Could not load RAdezi file: %s", movieFile.c_str());
		QC_ERROR("ARTTEAM/CINEMATICS: Could not load RAdezi file: %s", movieFile.c_str());
		if (ourLinks.myPostScreenMessage)
			ourLinks.myPostScreenMessage(text, 10.0f);
		QC_LOG("%s", text);
		// The page goes on without a movie: Update still fires its events and ends it by its time.
		if (myPresentation && !myBriefingRoom)
		{
			delete myPresentation->myMovie;
			myPresentation->myMovie = nullptr;
		}
	}
	// The next page is preloaded ten seconds before this one ends.
	if (myPresentation && size_t(aPage) + 1 < myPresentation->myPages.size())
	{
		const TV3D_RAdeziPresentationPage& next = myPresentation->myPages[size_t(aPage) + 1];
		if (next.myInMap || !next.myForceShadows || TV3D_ShadowManager::ourShadowMode == 1)
		{
			TV3D_RAdeziEvent preload;
			preload.myType = "Preload";
			preload.myParameters = next.mySoundFile;
			preload.myFile = next.myMovieFile;
			// A page of 30 seconds preloads at 20, and one of 8 seconds at 1, the lower limit. The
			// next line drops preloads that come too late: at 1.4 seconds, 1 is not below 0.9, and
			// a page without a time gets none.
			preload.myTimeOffset = std::max(page.myTimeInSeconds - 10.0f, 1.0f);
			if (preload.myTimeOffset < page.myTimeInSeconds - 0.5f)
				page.myEvents.push_back(std::move(preload));
		}
	}
}

void TV3D_RAdeziPlayer::PrivBuildInMapMatrix()
{
	// Degrees to radians: the factor is pi / 180.
	const f32 angle = myInMapRotation * 0.017453292f;
	const f32 c = std::cos(angle);
	const f32 s = std::sin(angle);
	// A turn about the y axis for row vectors, with the position in the last row. At 90 degrees
	// the movie's x axis (1, 0, 0) becomes (0, 0, -1).
	const f32 rows[4][4] = {{c, 0.0f, -s, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {s, 0.0f, c, 0.0f},
		{myInMapPosition[0], myInMapPosition[1], myInMapPosition[2], 1.0f}};
	std::memcpy(myInMapMatrix, rows, sizeof(rows));
}

std::unique_ptr<QM_Movie> TV3D_RAdeziPlayer::PrivLoadMovie(const char* aFile)
{
	auto movie = std::make_unique<QM_Movie>();
	if (!TV3D_RAdeziPage::LoadMovie(*movie, aFile))
		return nullptr;
	return movie;
}

const std::string& TV3D_RAdeziPlayer::GetPreloadedFile() const
{
	// The function returns a reference, so the case without a page needs a string that outlives
	// the call.
	static const std::string ourNone;
	return myPreloadedPage ? myPreloadedPage->GetMovieFile() : ourNone;
}

bool TV3D_RAdeziPlayer::PrivTakePreloadedPage(const char* aMovieFile, std::unique_ptr<QM_Movie>& aMovieOut,
	bool& aNarrationTakenFlag)
{
	aNarrationTakenFlag = false;
	// The names must match exactly, case included. A page that does not match stays in place for a
	// later call.
	if (!myPreloadedPage || !aMovieFile || myPreloadedPage->GetMovieFile() != aMovieFile)
		return false;
	// Waits for a load still running, with the allocator's and the
	// renderer's locks released meanwhile.
	aMovieOut = myPreloadedPage->TakeMovie();
	// Both are taken before the page is deleted, since its destructor releases whatever is left in
	// it.
	TV3D_RAdeziSound sound = myPreloadedPage->TakeSound();
	myPreloadedPage.reset();
	if (sound.mySound)
	{
		// It starts with the page like a freshly loaded narration.
		PrivReleaseSound(myPageSound);
		myPageSound = sound;
		myNoOwnSoundFlag = false;
		aNarrationTakenFlag = true;
	}
	// True even when the preload failed and aMovieOut is null, so the caller does not try the same
	// file a second time.
	return true;
}

bool TV3D_RAdeziPlayer::LoadRAdezi(const char* aMovieFile, const TV3D_RAdeziPresentationPage& aPage)
{
	if (!myPresentation)
		return false;
	// Clears the old page before anything of the new one is set, because ClearMovie puts back the
	// values saved for the old page. The preloaded page is not touched by it.
	if (GetMovie())
		ClearMovie();
	std::unique_ptr<QM_Movie> movie;
	bool narrationTakenFlag = false;
	if (!PrivTakePreloadedPage(aMovieFile, movie, narrationTakenFlag))
		movie = PrivLoadMovie(aMovieFile);
	if (!movie)
		return false;
	// The models' stencil shadows, made here on the main thread (also for a
	// preloaded movie).
	TV3D_RAdeziPage::CreateModelShadows(*movie, aPage.myForceShadows);
	movie->myTimeOffset += aPage.myStartTimeOffset;
	(void)movie->SetTime(0.0f);
	if (myPresentation->myAspectRatio > 0.0f)
		movie->myAspect = myPresentation->myAspectRatio;

	// A narration that came with the preloaded page is already in myPageSound; creating it here
	// would release that one first.
	if (!narrationTakenFlag)
	{
		if (!aPage.mySoundFile.empty())
		{
			// Deferred: the sound is created but not started. Update plays it in the page's second
			// frame, when the movie is about to run.
			if (!PlayPresentationSound(&myPageSound, aPage.mySoundFile.c_str(), SPEECH_CATEGORY, aPage.mySoundVolume, true))
				QC_ERROR("RAdezi PlaySound: Could not play presentation sound: %s", aPage.mySoundFile.c_str());
			else if (aPage.mySoundStartTimeOffset != 0.0f && myPageSound.mySound)
				myPageSound.mySound->SetStartPosition(aPage.mySoundStartTimeOffset, false);
			// Cleared even when the sound could not be made. The flag tells whether the page names
			// a narration, and Update moves the previous one only when it does not.
			myNoOwnSoundFlag = false;
		}
		else
			myNoOwnSoundFlag = true;
	}
	if (!aPage.myMusicSoundFile.empty())
	{
		if (!PlayPresentationSound(&myMusicSound, aPage.myMusicSoundFile.c_str(), MUSIC_CATEGORY, aPage.myMusicSoundVolume,
				true))
			QC_ERROR("RAdezi PlaySound: Could not play presentation music sound: %s", aPage.myMusicSoundFile.c_str());
		myNoMusicFlag = false;
	}
	else
		myNoMusicFlag = true;

	PL3D_Render* owner = PL3D_Render::GetInstance();
	// Both branches below give the movie away, yet the view settings and the light list still need
	// it, hence the plain pointer.
	QM_Movie* shown = movie.get();
	if (aPage.myInMap)
	{
		// Each shadowed model stands in the world's shadow work as a
		// representation that takes over its shadow.
		PrivDeleteShadowReps();
		myShadowReps.reserve(8);
		for (QM_MovieItem* item : movie->myItems)
		{
			TV3D_ShadowInstance* shadow = TV3D_RAdeziPage::GetModelShadow(*item);
			if (!shadow)
				continue;
			PL3D_Rep* rep = new PL3D_Rep();
			rep->myModel = item->GetMainObject();
			rep->SetShadowInstance(shadow);
			// The representation has the shadow now. Left here as well, it would be deleted a
			// second time by DeleteModelShadows.
			item->myAttachment = nullptr;
			myShadowReps.push_back(rep);
		}
		std::memcpy(movie->myMatrix.m, myInMapMatrix, sizeof(myInMapMatrix));
		if (owner)
		{
			owner->myWorldPassSuspended = false;
			owner->myInEngineMovieFlag = true;
		}
		movie->Update(nullptr);
		myPresentation->myMovie = movie.release();
	}
	else
	{
		auto room = std::make_unique<TV3D_BriefingRoom>();
		if (!room->Init(aPage.myEnvMap.c_str(), aPage.myBloomSetup.c_str(), aPage.myBloomConfigFile.c_str()))
		{
			// The movie has not been given to the room yet, so its shadows are deleted here,
			// before the movie itself goes at the return.
			TV3D_RAdeziPage::DeleteModelShadows(*movie);
			return false;
		}
		(void)room->SetMovie(movie.release());
		// Clamped while still signed, since a negative number would turn into a huge unsigned one:
		// -5 becomes 0 and 300 becomes 255.
		for (s32 i = 0; i < 3; ++i)
			shown->myClearColor[i] = u32(std::clamp(aPage.myBackgroundColor[i], 0, 255));
		shown->SetViewEnvironment(aPage.myFogStart, aPage.myFogEnd, aPage.myFogThreshold, aPage.myFogExponent);
		if (aPage.myOutOfMapNearPlane != 0.0f)
		{
			// The far plane follows at a fixed ratio: the default near plane of 0.2 gives 300.
			shown->myNearPlane = aPage.myOutOfMapNearPlane;
			shown->myFarPlane = 1500.0f * aPage.myOutOfMapNearPlane;
		}
		shown->SetScreenViewport();
		room->myForceShadowsFlag = aPage.myForceShadows;
		myBriefingRoom = std::move(room);
		if (owner)
			owner->myWorldPassSuspended = true;
	}
	myLights.clear();
	// Each record keeps the light's first colour, which SetLightStatus needs to switch it on
	// again. The pointers lead into the movie, so ClearMovie empties the list.
	for (QM_MovieItem* item : shown->myItems)
		if (QR_Light* light = item->GetLight())
			myLights.push_back({light, item->myOverBright, {light->myColor[0], light->myColor[1], light->myColor[2]}});
	// The page's events may change the sun's overbright, the grass and the far plane; ClearMovie
	// puts these saved values back.
	mySavedSunOverbright = mySunOverbright;
	mySavedGrassFlag = myGrassFlag;
	mySavedFarPlane = PL3D_World::ourGlobals.myFarPlane;
	return true;
}

void TV3D_RAdeziPlayer::Preload(const char* aMovieFile, const char* aNarrationFile, bool aBackgroundFlag)
{
	if (!aMovieFile || !*aMovieFile)
		return;
	// Only the movie's name counts, without regard to case: a page already preloaded is kept even
	// if the narration given now is another.
	if (myPreloadedPage && QC_CompareNoCase(myPreloadedPage->GetMovieFile().c_str(), aMovieFile) == 0)
		return;
	// The page's deletion waits for its load when it still runs.
	myPreloadedPage.reset();
	// Whether the load was queued or has already run makes no difference here, because taking from
	// the page waits for it.
	myPreloadedPage = std::make_unique<TV3D_RAdeziPage>(aMovieFile, aNarrationFile, this);
	(void)myPreloadedPage->Start(aBackgroundFlag, QT_Supervisor::GetProcessSupervisor());
}

void TV3D_RAdeziPlayer::ClearMovie()
{
	if (!myPresentation)
		return;
	// First, while the models that the representations point to still exist.
	PrivDeleteShadowReps();
	if (myBriefingRoom)
		myBriefingRoom.reset();
	else if (myPresentation->myMovie)
	{
		TV3D_RAdeziPage::DeleteModelShadows(*myPresentation->myMovie);
		myPresentation->myMovie->Unload();
		delete myPresentation->myMovie;
	}
	// Without this the presentation's destructor would delete the movie again.
	myPresentation->myMovie = nullptr;
	if (PL3D_Render* owner = PL3D_Render::GetInstance())
	{
		owner->myWorldPassSuspended = false;
		owner->myInEngineMovieFlag = false;
		// The factor is reset only when an event had set one above 0, so a page without such an
		// event leaves the renderer's value alone.
		if (myLodOverriddenFlag)
			owner->SetGlobalLodFudge(0.0f);
	}
	myLodOverriddenFlag = false;
	mySunOverbright = mySavedSunOverbright;
	myGrassFlag = mySavedGrassFlag;
	myTreeShadowsFlag = true;
	PrivRestorePlanes(mySavedFarPlane);
	myLights.clear();
}

void TV3D_RAdeziPlayer::PrivRestorePlanes(f32 aFar)
{
	// Works out both planes from the far one, near being far / 1500 within limits: 3000 gives 2,
	// 50 is raised to 100 with near 0.1, and 10000 gives 4, the upper limit. A far plane of 0.5 or
	// less, thus also 0, takes the fixed pair.
	if (aFar <= 0.5f)
	{
		locSetPlanes(1.5f, 2500.0f);
		return;
	}
	const f32 far = std::clamp(aFar, 100.0f, 10000.0f);
	locSetPlanes(std::clamp(far * 0.00066666666f, 0.1f, 4.0f), far);
}

void TV3D_RAdeziPlayer::Unload()
{
	// Cleared before the early return, so music started ahead for a presentation that never came
	// is forgotten as well.
	myMusicPreStartedFlag = false;
	if (!myPresentation)
		return;
	myPreloadedPage.reset();
	ClearMovie();
	// After ClearMovie, which works out a near plane from the far one; the saved value replaces
	// that result.
	PL3D_World::ourGlobals.myNearPlane = mySavedNearPlane;
	myShadowsFlag = myShadowsAllowedFlag;
	myHideNonCinematicShadowsFlag = false;
	if (ourLinks.myScriptCameraExists && ourLinks.myScriptCameraExists())
	{
		if (ourLinks.myReleaseScriptCamera)
			ourLinks.myReleaseScriptCamera();
		if (myPresentation->myAspectRatio != 0.0f && ourLinks.mySetBars)
			ourLinks.mySetBars(-1.0f, 1.7777778f);
	}
	// An empty name means no track was saved, and then no track is set.
	if (!mySavedTrack.empty() && ourLinks.mySetTrack)
		ourLinks.mySetTrack(mySavedTrack.c_str(), 3.0f);
	for (TV3D_RAdeziSound& sound : myEventSounds)
		PrivReleaseSound(sound);
	myEventSounds.clear();
	myEventSounds.reserve(10);
	PrivReleaseSound(myPageSound);
	PrivReleaseSound(myMusicSound);
	PrivReleaseSound(myPreviousSound);
	// Comes after everything that still reads the presentation. Update and CheckEvents see the
	// null pointer and stop.
	myPresentation.reset();
	myTexts.clear();
	if (ourLinks.myRestoreInput)
		ourLinks.myRestoreInput();
}

// ---------------------------------------------------------------------------
// The frame

f32 TV3D_RAdeziPlayer::FilterFrameTime(f32 aStep)
{
	const QI_Time* clock = QI_Time::GetInstance();
	const f32 scale = clock ? clock->myTimeScale.load(std::memory_order_relaxed) : 1.0f;
	// The step passes unchanged when there is nothing to follow: no movie, no sound engine,
	// stopped time, or a narration time of 0, which Update sets while the page's narration is not
	// playing.
	if (!myPresentation || !GetMovie() || !QS2_Engine::ourEngine || !(scale > 0.0f) || !(myNarrationTime > 0.0))
		return aStep;
	// How far the narration is ahead of the movie, less an allowance of 0.1 seconds. With the
	// narration at 5.0 and the movie at 4.85 the drift is 0.05.
	const f32 drift = f32(myNarrationTime) - (myClock - myMovieStart) - 0.1f;
	myLastDrift = drift;
	return AdjustStep(aStep, drift);
}

f32 TV3D_RAdeziPlayer::AdjustStep(f32 aStep, f32 aDrift)
{
	// A small drift bends the step gently: 0.016 with drift 0.05 becomes 0.01624. A larger one is
	// added whole and then clamped: drift 0.5 gives the largest step, 0.1, and drift -0.5 gives 0,
	// so the clock stands until the narration has caught up.
	const f32 step = aDrift > -0.1f && aDrift < 0.1f ? aStep * (1.0f + 0.3f * aDrift) : aStep + aDrift;
	return std::clamp(step, 0.0f, 0.1f);
}

void TV3D_RAdeziPlayer::Update()
{
	// The presentation clock: the frame's game step through the filter.
	myClock += FilterFrameTime(QI_Time::ourElapsedTime.load(std::memory_order_relaxed));
	if (!myPresentation)
		return;
	const s32 pageIndex = myCurrentPage;
	QM_Movie* movie = GetMovie();
	// 1. The two start frames hold the movie at 0; the second starts the
	// sounds.
	if (myFramesSincePageChange < 2 && movie)
	{
		// Both start points move along in each held frame, so the movie's time begins at 0 when
		// the hold ends.
		myRealMovieStart = QI_Time::ourRealCurrentTime.load(std::memory_order_relaxed);
		myMovieStart = myClock;
		(void)movie->SetTime(0.0f);
		if (myFramesSincePageChange == 1)
		{
			const TV3D_RAdeziPresentationPage& page = myPresentation->myPages[size_t(pageIndex)];
			// A page without a narration of its own lets the previous one go on, moved to the
			// page's offset when that is above 0.
			if (!myNoOwnSoundFlag)
			{
				if (myPageSound.mySound)
					(void)myPageSound.mySound->Play(false, 0.0f, 1);
			}
			else if (page.mySoundStartTimeOffset > 0.0f && myPreviousSound.mySound)
				myPreviousSound.mySound->SetStartPosition(page.mySoundStartTimeOffset, false);
			if (!myNoMusicFlag && myMusicSound.mySound)
				(void)myMusicSound.mySound->Play(false, 0.0f, 1);
		}
		++myFramesSincePageChange;
	}
	else if (movie)
		(void)movie->SetTime(myClock - myMovieStart);
	// 2. The filter's values.
	myRealElapsed = QI_Time::ourRealCurrentTime.load(std::memory_order_relaxed) - myRealMovieStart;
	myMovieTime = myClock - myMovieStart;
	// Measured from the page's start offset: position 12 with offset 10 gives 2. It stays 0 while
	// the page's own narration is silent, and a previous narration that goes on does not steer the
	// clock.
	myNarrationTime = 0.0;
	if (myPageSound.mySound && myPageSound.mySound->IsPlaying())
		myNarrationTime = f64(myPageSound.mySound->GetPosition())
			- f64(myPresentation->myPages[size_t(pageIndex)].mySoundStartTimeOffset);
	// 3. Events since the last frame.
	const f32 t = myClock - myPageStartTime;
	// The window starts where the last one ended, so no event falls between two frames. When the
	// clock stands still the window is empty and nothing is lost.
	CheckEvents(pageIndex, myLastEventTime, t);
	// An event's script may have ended the presentation; its pages are gone then.
	if (!myPresentation)
		return;
	myLastEventTime = t;
	// 4. The in-map transform.
	PrivBuildInMapMatrix();
	// 5. The page's end.
	const TV3D_RAdeziPresentationPage& page = myPresentation->myPages[size_t(pageIndex)];
	const bool narrationOverFlag = !myPageSound.mySound || !myPageSound.mySound->IsPlaying();
	// A page with a time ends when the movie passes it; with a time of 0 it ends when its
	// narration is over. While the movie is held, myMovieStart equals myClock, so a page with a
	// movie cannot end before its narration was started.
	if (myClock > page.myTimeInSeconds + myMovieStart && (page.myTimeInSeconds > 0.0f || narrationOverFlag))
	{
		if (!page.myEndPagePythonCall.empty() && ourLinks.myCallScript)
			ourLinks.myCallScript(page.myEndPagePythonCall.c_str());
		if (!myPresentation)
			return;
		if (size_t(pageIndex) + 1 >= myPresentation->myPages.size())
		{
			Unload();
			return;
		}
		// Fires the events that lie up to 100 seconds past the page's end, so that leaving the
		// page does not lose them. After the last page Unload has already returned above.
		CheckEvents(pageIndex, t, t + 100.0f);
		if (!myPresentation)
			return;
		ChangePage(pageIndex + 1);
	}
	// 6. Event sounds that have ended.
	for (size_t i = myEventSounds.size(); i-- > 0;)
		if (!myEventSounds[i].mySound || !myEventSounds[i].mySound->IsPlaying())
		{
			// Entries whose sound could not be created go here too. The loop runs backwards so
			// that erasing does not move entries still to be looked at.
			PrivReleaseSound(myEventSounds[i]);
			myEventSounds.erase(myEventSounds.begin() + std::ptrdiff_t(i));
		}
	// 7. Texts.
	PrivAdvanceTexts();
	// 8. The in-map page's movie and camera.
	movie = GetMovie();
	// The movie was fetched anew above, because a page change in this frame deletes the one held
	// before.
	if (myInMapFlag && movie)
	{
		std::memcpy(movie->myMatrix.m, myInMapMatrix, sizeof(myInMapMatrix));
		// Reads myCurrentPage and not pageIndex, since the page may have changed a few lines
		// earlier.
		const f32 nearPlane = myPresentation->myPages[size_t(myCurrentPage)].myInMapNearPlane;
		if (PL3D_World::ourGlobals.myNearPlane != nearPlane)
		{
			mySavedNearPlane = PL3D_World::ourGlobals.myNearPlane;
			PL3D_World::ourGlobals.myNearPlane = nearPlane;
		}
		movie->Update(nullptr);
		PrivUpdateCamera();
	}
}

void TV3D_RAdeziPlayer::PrivUpdateCamera()
{
	QM_Movie* movie = GetMovie();
	const QM_MovieItem* camera = movie ? movie->myCurrentCamera : nullptr;
	// The camera is sent only while the movie drives it; ReleaseScriptCam and ControlScriptCam
	// switch that.
	if (!camera || !myMovieDrivesCameraFlag || !ourLinks.myFollowCamera)
		return;
	f32 zoom = camera->myZoom;
	if (const QR_SplinePath* path = camera->GetZoomPath())
		movie->EvaluatePath(*path, movie->GetMovieTime(), &zoom);
	// Keeps the division below valid: 0, a negative zoom and NaN all become 1.
	if (!(zoom > 0.0f))
		zoom = 1.0f;
	// Full angle in degrees from the half width over the zoom. Aspect 1.5 with zoom 1.5 gives 90
	// degrees, and with zoom 3 about 53.
	const f32 fieldOfView = 2.0f * std::atan2(movie->myAspect / zoom, 1.0f) * 57.295776f;
	const QC_Matrix44& m = camera->myMatrix;
	const f32 position[3] = {m.m[3][0], m.m[3][1], m.m[3][2]};
	// The position is the matrix's last row and the view direction its third; the look-at point
	// lies five lengths of that row ahead.
	const f32 lookAt[3] = {position[0] + 5.0f * m.m[2][0], position[1] + 5.0f * m.m[2][1], position[2] + 5.0f * m.m[2][2]};
	// The tilt comes from the y parts of the first two rows. A level camera has 0 and a positive
	// number there, which gives a bank of 0.
	const f32 bank = -std::atan2(m.m[0][1], m.m[1][1]);
	ourLinks.myFollowCamera(fieldOfView, position, lookAt, bank);
}

// Makes the present shadow setting the new limit for ToggleShadows and the value Unload returns
// to.
void TV3D_RAdeziPlayer::RefreshShadowsAllowed()
{
	myShadowsAllowedFlag = myShadowsFlag;
}

// Gives the camera back while the page goes on. PrivUpdateCamera sends nothing more until
// ControlScriptCam is called.
void TV3D_RAdeziPlayer::ReleaseScriptCam()
{
	myMovieDrivesCameraFlag = false;
	if (QM_Movie* movie = GetMovie())
		movie->myLockCamera = 1;
	if (ourLinks.mySetBars)
		ourLinks.mySetBars(0.0f, 0.0f);
	if (ourLinks.myReleaseScriptCamera)
		ourLinks.myReleaseScriptCamera();
}

// The name is ignored: PrivUpdateCamera follows the movie's current camera, whichever that is.
void TV3D_RAdeziPlayer::ControlScriptCam(const char* /*aCameraName*/)
{
	myMovieDrivesCameraFlag = true;
}

// The search does not stop at the first match, so items that share a name, case ignored, all get
// the flag.
void TV3D_RAdeziPlayer::SetGetY(const char* aName, bool aFlag)
{
	QM_Movie* movie = GetMovie();
	if (!movie || !aName)
		return;
	for (QM_MovieItem* item : movie->myItems)
		if (QC_CompareNoCase(item->myName, aName) == 0)
			item->myGetYFlag = aFlag;
}

// Does nothing for an in-map page, which has no room; its models are drawn through the world's
// hooks.
void TV3D_RAdeziPlayer::RenderOutOfMap()
{
	if (myBriefingRoom)
		myBriefingRoom->Render();
}

// ---------------------------------------------------------------------------
// Sounds and lights

void TV3D_RAdeziPlayer::PrivReleaseSound(TV3D_RAdeziSound& aSound)
{
	if (aSound.mySound)
	{
		aSound.mySound->Stop();
		aSound.mySound->Destroy();
	}
	// The slot's file name is emptied with the sound, so KillSound no longer finds it under that
	// name. An empty slot may be released again.
	aSound = TV3D_RAdeziSound();
}

bool TV3D_RAdeziPlayer::PlayPresentationSound(TV3D_RAdeziSound* aSlot, const char* aFile, u32 aCategory, f32 aVolume,
	bool aDeferredFlag)
{
	// No sound engine or no file name counts as success, so callers log no error. The slot is left
	// as it was.
	if (!QS2_Engine::ourEngine || !aFile || !*aFile)
		return true;
	// 0 means that no volume was given, since a missing member reads as 0, and the sound plays at
	// 1.
	const f32 volume = aVolume == 0.0f ? 1.0f : aVolume;
	if (!aSlot)
	{
		// The pointer to the new entry is used only within this call, as later growth or erasing
		// may move the entries. If the creation fails, Update removes the entry.
		myEventSounds.emplace_back();
		aSlot = &myEventSounds.back();
	}
	PrivReleaseSound(*aSlot);
	aSlot->myFile = aFile;
	aSlot->mySound = QS2_Engine::CreateSoundFromFile(aFile, aCategory, nullptr, 0);
	if (!aSlot->mySound)
		return false;
	aSlot->mySound->myVolume = volume;
	if (!aDeferredFlag)
		(void)aSlot->mySound->Play(false, 0.0f, 1);
	return true;
}

// The movie finds the light by name, then the records are searched for the same pointer. Gives -1
// for an unknown name, a null name or no movie.
s32 TV3D_RAdeziPlayer::FindLightIndex(const char* aName) const
{
	const QM_Movie* movie = GetMovie();
	const QR_Light* light = movie && aName ? movie->FindLight(aName) : nullptr;
	for (size_t i = 0; light && i < myLights.size(); ++i)
		if (myLights[i].myLight == light)
			return s32(i);
	return -1;
}

TV3D_RAdeziLight* TV3D_RAdeziPlayer::FindLight(const char* aName)
{
	const s32 index = FindLightIndex(aName);
	return index >= 0 ? &myLights[size_t(index)] : nullptr;
}

// ---------------------------------------------------------------------------
// Events

void TV3D_RAdeziPlayer::CheckEvents(s32 aPage, f32 aStart, f32 anEnd)
{
	// The whole condition is tested again for each event, because a handler may have ended the
	// presentation since the last one.
	for (size_t i = 0; myPresentation && aPage >= 0 && size_t(aPage) < myPresentation->myPages.size()
		 && i < myPresentation->myPages[size_t(aPage)].myEvents.size();
		 ++i)
	{
		// A copy: a script call may end the presentation under it.
		const TV3D_RAdeziEvent event = myPresentation->myPages[size_t(aPage)].myEvents[i];
		// The window includes its start but not its end: an offset of 2.0 does not fire for 1.98
		// to 2.0, but does for 2.0 to 2.02, so it fires once.
		if (!(event.myTimeOffset >= aStart && event.myTimeOffset < anEnd))
			continue;
		const std::string& type = event.myType;
		const char* parameters = event.myParameters.c_str();
		PL3D_Render* owner = PL3D_Render::GetInstance();
		if (type == "SetLightStatus")
		{
			// Expects a name and a number: "Lamp 0" turns the light's colour to black, "Lamp 1"
			// brings back the colour saved by LoadRAdezi. The limit of 255 characters leaves room
			// for the closing zero.
			char name[256] = {};
			s32 on = 0;
			if (event.myIndex < s32(myLights.size()) && !event.myParameters.empty()
				&& std::sscanf(parameters, "%255s %d", name, &on) == 2)
				if (TV3D_RAdeziLight* light = FindLight(name))
					for (s32 c = 0; c < 3; ++c)
						light->myLight->myColor[c] = on ? light->myColor[c] : 0.0f;
		}
		else if (type == "PlaySound")
		{
			f32 volume = 1.0f;
			if (std::sscanf(parameters, "%f", &volume) != 1)
				volume = 1.0f;
			(void)PlayPresentationSound(nullptr, event.myFile.c_str(), SPEECH_CATEGORY, volume, false);
		}
		else if (type == "SetLightProjectionTexture")
		{
			const QM_Movie* movie = GetMovie();
			QR_Light* light = movie ? movie->FindLight(parameters) : nullptr;
			if (light && light->myType == QR_LIGHT_PROJECTOR && !event.myFile.empty())
				if (QR_Texture* texture = QR_Texture::GetTexture(event.myFile.c_str(), nullptr, QR_ALPHA_OPAQUE, 0x2001, nullptr, -1))
				{
					// The old texture is let go only once the new one was found, so a failed
					// lookup leaves the light as it was.
					if (light->myProjectorTexture)
						light->myProjectorTexture->Release();
					light->myProjectorTexture = texture;
				}
		}
		else if (type == "KillSound")
		{
			// One file may be playing several times, and all its entries go. Backwards, as erasing
			// moves the entries behind.
			for (size_t s = myEventSounds.size(); s-- > 0;)
				if (myEventSounds[s].myFile == event.myFile)
				{
					PrivReleaseSound(myEventSounds[s]);
					myEventSounds.erase(myEventSounds.begin() + std::ptrdiff_t(s));
				}
			if (myPageSound.myFile == event.myFile)
				PrivReleaseSound(myPageSound);
			if (myMusicSound.myFile == event.myFile)
				PrivReleaseSound(myMusicSound);
		}
		else if (type == "SideSpecLight")
			myPresentation->myPages[size_t(aPage)].mySideSpecLightParams = event.myParameters;
		else if (type == "Preload")
			Preload(event.myFile.c_str(), parameters, true);
		else if (type == "PythonCall")
		{
			if (ourLinks.myCallScript && !event.myParameters.empty())
				ourLinks.myCallScript(parameters);
		}
		else if (type == "Fade")
		{
			s32 direction = 0;
			s32 overlay = 0;
			// One value handed to the overlay call, then red, green and blue from 0 to 255, unlike
			// the 0 to 1 of PrintText. 255, 128 and 0 give 0xFF8000. Direction and overlay are
			// required, and missing values stay 0.
			f32 values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
			if (std::sscanf(parameters, "%d %d %f %f %f %f", &direction, &overlay, &values[0], &values[1], &values[2],
					&values[3]) >= 2
				&& owner)
			{
				if (direction != 0)
					owner->OverlayFadeIn(overlay, (u32(s32(values[1])) << 16) + (u32(s32(values[2])) << 8) + u32(s32(values[3])),
						values[0], true);
				else
					owner->OverlayFadeOut(overlay, values[0]);
			}
		}
		else if (type == "PrintText" || type == "PrintTextNoSound")
			PrivMakeTexts(event, type == "PrintText");
		else if (type == "SubTitle")
			PrivMakeSubtitles(event);
		else if (type == "ToggleShadows")
			myShadowsFlag = std::atoi(parameters) != 0 && myShadowsAllowedFlag;
		else if (type == "SetSunOverbright")
			mySunOverbright = f32(std::atof(parameters));
		else if (type == "OverrideGlobalLodFudgeRelative")
		{
			const f32 factor = f32(std::atof(parameters));
			if (owner)
				owner->SetGlobalLodFudge(factor);
			// Tells ClearMovie to reset the factor; 0 or less counts as no override.
			myLodOverriddenFlag = factor > 0.0f;
		}
		else if (type == "TreeShadows")
			myTreeShadowsFlag = std::atoi(parameters) != 0;
		else if (type == "RenderGrass")
		{
			myGrassFlag = std::atoi(parameters) != 0;
			if (PL3D_World::ourInstance)
				PL3D_World::ourInstance->myRenderGrassFlag = myGrassFlag;
		}
		else if (type == "SetFarPlane")
		{
			// Text that is not a number reads as 0 and so selects the fixed pair. Without a world
			// the near plane is far / 1500 within limits: 1500 gives 1.
			const f32 far = f32(std::atof(parameters));
			if (far <= 0.5f)
				locSetPlanes(1.5f, 2500.0f);
			else if (PL3D_World::ourInstance)
				PL3D_World::ourInstance->SetViewDistance(far, true);
			else
				locSetPlanes(std::clamp(far * 0.00066666666f, 0.1f, 4.0f), far);
			// An out-of-map movie carries its own planes, set by LoadRAdezi, so the world's values
			// alone would not change its view.
			if (!myInMapFlag && GetMovie())
				GetMovie()->myFarPlane = far;
		}
		else if (type == "ToggleNonCinematicShadows")
			myHideNonCinematicShadowsFlag = std::atoi(parameters) == 0;
		else
			QC_ERROR("RAdezi: Unknown event type '%s'", type.c_str());
	}
}

// ---------------------------------------------------------------------------
// Texts

void TV3D_RAdeziPlayer::PrivMakeTexts(const TV3D_RAdeziEvent& anEvent, bool aTypingFlag)
{
	// In order: x, y, red, green, blue, seconds per character, duration, fade time. Only the
	// position is required: "0.1 0.2" prints white text at 0.1 seconds a character, shown for 10
	// seconds and faded over 1.
	f32 values[8] = {0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.1f, 10.0f, 1.0f};
	// The font's name goes into a fixed buffer: its conversion is limited
	// to the buffer's size.
	char font[64] = {};
	const s32 read = std::sscanf(anEvent.myParameters.c_str(), "%f %f %f %f %f %f %f %f %63s", &values[0], &values[1],
		&values[2], &values[3], &values[4], &values[5], &values[6], &values[7], font);
	if (read < 2)
		return;
	// A font that starts with a digit is taken as an index, "12" as font 12, and anything else is
	// looked up by name. Without a name or a drawer it stays 0.
	s32 fontIndex = 0;
	if (font[0] >= '0' && font[0] <= '9')
		fontIndex = std::atoi(font);
	else if (font[0])
		if (QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance())
			fontIndex = drawer->GetFontIndex(font);
	// The parts run from 0 to 1 and are cut to whole numbers: 0.5 gives 127. The mask wraps and
	// does not clamp, so 1.1 would give 280 and end up as 24.
	const u32 colour = 0xFF000000u | (u32(s32(255.0f * values[2]) & 0xFF) << 16) | (u32(s32(255.0f * values[3]) & 0xFF) << 8)
		| u32(s32(255.0f * values[4]) & 0xFF);
	const std::u16string text = anEvent.myText.substr(0, size_t(MAX_TEXT));
	size_t start = 0;
	s32 line = 0;
	// Splits the text at backslashes into one entry a line. An empty line also makes an entry and
	// takes up its row, and the test with <= lets an empty text through once.
	while (start <= text.size())
	{
		size_t end = text.find(u'\\', start);
		if (end == std::u16string::npos)
			end = text.size();
		TV3D_RAdeziText entry;
		entry.myText = text.substr(start, end - start);
		entry.myX = values[0];
		entry.myY = values[1] + 0.02f * f32(line);
		// Each line starts when the ones before it are typed out. In "ab\cd" the second line
		// starts at index 3, so at 0.1 seconds a character it waits 0.3 seconds. The duration
		// counts from this time, so later lines also go later.
		entry.myStartTime = myClock + f32(start) * values[5];
		entry.mySecondsPerCharacter = values[5];
		entry.myColor = colour;
		entry.myDuration = values[6];
		entry.myFadeTime = values[7];
		entry.myFont = fontIndex;
		entry.myTypingSoundFlag = aTypingFlag;
		myTexts.push_back(std::move(entry));
		++line;
		if (end == text.size())
			break;
		start = end + 1;
	}
}

void TV3D_RAdeziPlayer::PrivMakeSubtitles(const TV3D_RAdeziEvent& anEvent)
{
	f32 start = 0.0f;
	f32 end = 0.0f;
	if (std::sscanf(anEvent.myParameters.c_str(), "%f %f", &start, &end) != 2)
		return;
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	const s32 font = drawer ? drawer->GetFontIndex("SubtitleFont") : 0;
	const f32 lineHeight = drawer ? drawer->GetFontLineHeight(font) : 0.0f;
	s32 added = 0;
	size_t from = 0;
	while (from <= anEvent.myText.size())
	{
		size_t cut = anEvent.myText.find(u'\\', from);
		if (cut == std::u16string::npos)
			cut = anEvent.myText.size();
		const std::u16string line = anEvent.myText.substr(from, cut - from);
		// Unlike in PrivMakeTexts, a blank line is dropped and takes no row, since the row number
		// counts only the lines added.
		const bool blankFlag = line.find_first_not_of(u" \t") == std::u16string::npos;
		if (!blankFlag && end - start > 0.0f)
		{
			const f32 width = drawer ? drawer->GetTextWidth(font, line.c_str(), s32(line.size())) : 0.0f;
			TV3D_RAdeziText entry;
			entry.myText = line;
			// Centres the line: a width of 0.4 starts at 0.3. Without a drawer the width is 0 and
			// the line starts in the middle.
			entry.myX = 0.5f - 0.5f * width;
			entry.myY = 0.8f + lineHeight * f32(added);
			entry.myStartTime = myClock;
			entry.myColor = 0xFFFFFFFF;
			// So short that 100 characters take a thousandth of a second: the line appears whole
			// once the clock moves on, and goes without a visible fade.
			entry.mySecondsPerCharacter = 0.00001f;
			entry.myFadeTime = 0.00001f;
			entry.myDuration = end - start;
			entry.myFont = font;
			myTexts.push_back(std::move(entry));
			++added;
		}
		if (cut == anEvent.myText.size())
			break;
		from = cut + 1;
	}
}

namespace
{
	// The number of characters typed so far, from 0 to the text's length: at 0.1 seconds a
	// character, 5 are shown after 0.55 seconds. A rate of 0 or less shows the whole text. The
	// typing sounds and the drawing both use it, so they agree.
	s32 locShownCharacters(const TV3D_RAdeziText& aText, f32 aClock)
	{
		const f32 typed = aText.mySecondsPerCharacter > 0.0f ? (aClock - aText.myStartTime) / aText.mySecondsPerCharacter
															 : f32(aText.myText.size());
		return std::min(s32(aText.myText.size()), s32(std::max(typed, 0.0f)));
	}
}

void TV3D_RAdeziPlayer::PrivAdvanceTexts()
{
	// Backwards, so that removing an entry does not move those still to be visited.
	for (size_t i = myTexts.size(); i-- > 0;)
	{
		TV3D_RAdeziText& text = myTexts[i];
		if (text.myStartTime > myClock)
			continue;
		if (myClock > text.myStartTime + text.myDuration + text.myFadeTime)
		{
			myTexts.erase(myTexts.begin() + std::ptrdiff_t(i));
			continue;
		}
		const s32 shown = locShownCharacters(text, myClock);
		const size_t sounds = myPresentation ? myPresentation->myTextSounds.size() : 0;
		// One sound for a frame in which new characters appeared, however many there were. The
		// count is stored, so the same characters do not sound again.
		if (text.myTypingSoundFlag && shown > text.mySoundedCharacters && sounds > 0)
		{
			text.mySoundedCharacters = shown;
			// Scales a 15-bit random number to the list: with 4 sounds, 16384 picks index 2. The
			// limit in the next line keeps the index inside the list.
			const size_t pick = (sounds * size_t(QC_Rand15())) / 32768;
			const TV3D_RAdeziTextSound& sound = myPresentation->myTextSounds[std::min(pick, sounds - 1)];
			(void)PlayPresentationSound(nullptr, sound.myFile.c_str(), SPEECH_CATEGORY, sound.myVolume, false);
		}
	}
}

void TV3D_RAdeziPlayer::RenderTexts()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer)
		return;
	for (const TV3D_RAdeziText& text : myTexts)
	{
		if (text.myStartTime > myClock)
			continue;
		const s32 shown = locShownCharacters(text, myClock);
		if (shown <= 0)
			continue;
		// Keeps the division below from dividing by 0 when no fade time is given.
		const f32 fade = text.myFadeTime > 0.0f ? text.myFadeTime : 0.00001f;
		// Full until the duration is over, then falling to 0: with start 10, duration 5 and fade
		// 2, the clock at 16 gives 0.5.
		const f32 alpha = std::clamp(1.0f - (myClock - (text.myStartTime + text.myDuration)) / fade, 0.0f, 1.0f);
		const std::u16string part = text.myText.substr(0, size_t(shown));
		const f32 rect[4] = {text.myX, text.myY, 1.0f, 1.0f};
		drawer->PrintText(text.myFont, rect, part.c_str(), nullptr, text.myColor, alpha, false, false);
	}
	// Drawn now: the renderer's frame calls this after its overlays, past
	// its own flush of the GUI drawer.
	QR_Render::EnterDeviceLock();
	drawer->Flush();
	QR_Render::LeaveDeviceLock();
}
