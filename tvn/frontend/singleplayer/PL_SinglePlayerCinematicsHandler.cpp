/*
 * Binds the cutscenes reached in the current campaign to a fixed set of slots and starts the one
 * whose slot is activated. Activate finds the widgets, then PrivSetUpSlots empties all slots and
 * fills them from the front; a slot without myItem is empty, and events and Update pass over it.
 * Hovering is worked out anew for each frame: HandleEvent notes the slot under the pointer, Update
 * turns that into play or pause and then forgets it.
 */
#include "PL_SinglePlayerCinematicsHandler.h"

#include "PLCO_ProfileManager.h"
#include "PL_AppStateNavigator.h"
#include "PL_FrontEndContext.h"
#include "PL_FrontEndWidgets.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"
#include "QG_Video.h"
#include "TVNO_GameSetup.h"

#include <cstdio>

namespace
{
	// A silent preview paused on its preview frame.
	void locCinematicsPreview(QG_Video& aVideo)
	{
		// Each field is written before its Apply call, which takes no argument and works from the
		// field.
		aVideo.myVolume = 0.0f;
		aVideo.ApplyVolume();
		aVideo.GotoFrame(PL_SinglePlayerCinematicsHandler::PREVIEW_FRAME);
		aVideo.myPausedFlag = true;
		aVideo.ApplyPause();
	}
}

PL_SinglePlayerCinematicsHandler::PL_SinglePlayerCinematicsHandler(const PL_FrontEndContext& aContext)
	: QG_Handler(aContext.myManager, "Singleplayer_Cinematics")
	, myContext(aContext)
{
}

PL_SinglePlayerCinematicsHandler::~PL_SinglePlayerCinematicsHandler() = default;

bool PL_SinglePlayerCinematicsHandler::Activate()
{
	using namespace PL_FrontEndWidgets;
	for (s32 i = 0; i < SLOT_COUNT; ++i)
	{
		char video[40];
		char label[40];
		char plate[40];
		char header[40];
		// The slot number is padded to three digits: slot 7 looks for myVideo_Cinematic007.
		std::snprintf(video, sizeof(video), "myVideo_Cinematic%.3d", i);
		std::snprintf(label, sizeof(label), "myText_CinematicIntro%.3d", i);
		std::snprintf(plate, sizeof(plate), "myPlate_CinematicBG%.3d", i);
		std::snprintf(header, sizeof(header), "myPlate_HeaderBG%.3d", i);
		Slot& slot = mySlots[i];
		if (!Find(myGui, video, slot.myVideo) || !Find(myGui, label, slot.myLabel) || !(slot.myPlate = FindBase(myGui, plate))
			|| !(slot.myHeaderPlate = FindBase(myGui, header)))
			return false;
	}
	PrivSetUpSlots();
	return true;
}

void PL_SinglePlayerCinematicsHandler::PrivSetUpSlots()
{
	using namespace PL_FrontEndWidgets;
	// All slots are reset before any is filled, so nothing from an earlier visit remains in slots
	// the new list does not reach.
	for (Slot& slot : mySlots)
	{
		// Mutes and pauses a movie left from before, so that it does not run on while hidden.
		if (slot.myVideo->GetVideoIndex() != -1)
		{
			slot.myVideo->myVolume = 0.0f;
			slot.myVideo->ApplyVolume();
			slot.myVideo->myPausedFlag = true;
			slot.myVideo->ApplyPause();
		}
		slot.myVideo->SetState(STATE_HIDDEN);
		slot.myPlate->SetState(STATE_HIDDEN);
		slot.myHeaderPlate->SetState(STATE_HIDDEN);
		slot.myLabel->SetState(STATE_HIDDEN);
		slot.myLabel->SetText(u"");
		slot.myItem = nullptr;
	}
	myHoveredSlot = -1;
	const PLCO_Campaign* campaign = myContext.myProfiles ? myContext.myProfiles->GetCurrentCampaign() : nullptr;
	if (!campaign)
		return;
	QC_GrowingArray<PLCO_Campaign::Item*> cutscenes;
	cutscenes.Init(8, 8);
	campaign->GetReachedItems(cutscenes, false, true);
	s32 next = 0;
	// Here i counts cutscenes and next counts filled slots, so an excluded one leaves no gap: with
	// the second of three excluded, the first and third take slots 0 and 1. Cutscenes beyond the
	// last slot are not shown.
	for (s32 i = 0; i < cutscenes.Count() && next < SLOT_COUNT; ++i)
	{
		const PLCO_Campaign::Item* item = cutscenes[i];
		if (item->myExcludedFromCinematicsFlag)
			continue;
		Slot& slot = mySlots[next++];
		// Set before the movie is tried, so a slot whose preview fails can still be activated.
		slot.myItem = item;
		slot.myVideo->SetState(STATE_NORMAL);
		// A movie that does not load is logged and the slot shows none.
		if (slot.myVideo->SetVideo(item->myFile.GetText()))
			locCinematicsPreview(*slot.myVideo);
		slot.myLabel->SetText(item->myName.GetText());
		slot.myLabel->SetState(STATE_NORMAL);
		slot.myPlate->SetState(STATE_NORMAL);
		slot.myHeaderPlate->SetState(STATE_NORMAL);
	}
}

const PLCO_Campaign::Item* PL_SinglePlayerCinematicsHandler::GetSlotItem(s32 aSlot) const
{
	return aSlot >= 0 && aSlot < SLOT_COUNT ? mySlots[aSlot].myItem : nullptr;
}

s32 PL_SinglePlayerCinematicsHandler::PrivSlotOf(s32 aWidgetId) const
{
	for (s32 i = 0; i < SLOT_COUNT; ++i)
	{
		if (mySlots[i].myVideo && mySlots[i].myVideo->GetId() == aWidgetId)
			return i;
	}
	return -1;
}

bool PL_SinglePlayerCinematicsHandler::HandleEvent(QG_Event& anEvent)
{
	const s32 slot = PrivSlotOf(anEvent.myWidgetId);
	if (slot < 0 || !mySlots[slot].myItem)
		return true;
	if (anEvent.myFlags & QG_Event::FLAG_POINTER_OVER)
		myHoveredSlot = slot;
	if (!(anEvent.myFlags & PL_FrontEndWidgets::FLAG_ACTIVATED))
		return true;
	if (myContext.myPlaySettings)
	{
		myContext.myPlaySettings->myMapName.clear();
		myContext.myPlaySettings->myPlayType = TVNO_GameSetup::PLAY_TYPE_SINGLE_PLAYER;
	}
	if (myContext.myNavigator)
	{
		// The step says what to play, which is why the map name was cleared. It is set before the
		// event, so the state change finds it ready.
		myContext.myNavigator->myCampaignStep = mySlots[slot].myItem;
		myContext.myNavigator->myOldSaveFlag = false;
		myContext.myNavigator->SetEvent(EVENT_SET_CUTSCENE_STATE);
	}
	return true;
}

bool PL_SinglePlayerCinematicsHandler::Update()
{
	for (s32 i = 0; i < SLOT_COUNT; ++i)
	{
		QG_Video* video = mySlots[i].myVideo;
		if (!video || !mySlots[i].myItem)
			continue;
		const bool pausedFlag = i != myHoveredSlot;
		// Applied only on a change, not in every frame.
		if (video->myPausedFlag != pausedFlag)
		{
			video->myPausedFlag = pausedFlag;
			video->ApplyPause();
		}
	}
	// A preview goes on playing only while pointer-over events keep coming; after a frame without
	// one, Update pauses it.
	myHoveredSlot = -1;
	return true;
}
