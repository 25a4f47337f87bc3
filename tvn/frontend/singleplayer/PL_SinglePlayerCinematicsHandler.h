// PL_SinglePlayerCinematicsHandler: the cinematics screen
// "Singleplayer_Cinematics". Its 20 slots show the cutscenes reached in the
// current campaign entry (those the campaign data leaves off this screen
// aside), each a silent preview paused on a frame near its start that plays
// while the pointer is over it; activating a slot plays its cutscene.
//
// Owned by the screen set; main thread only. A missing widget of any slot
// fails Activate.
#pragma once

#include "PLCO_Campaign.h"
#include "QG_Handler.h"

class QG_TextLabel;
class QG_Video;
class QG_Widget;
struct PL_FrontEndContext;

class PL_SinglePlayerCinematicsHandler : public QG_Handler
{
public:
	enum : s32
	{
		SLOT_COUNT = 20,
		// The frame a preview is paused on (the key frame at or before it,
		// within the movie).
		PREVIEW_FRAME = 250,
	};

	explicit PL_SinglePlayerCinematicsHandler(const PL_FrontEndContext& aContext);
	~PL_SinglePlayerCinematicsHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	// Plays the preview under the pointer, keeps the others paused.
	bool Update() override;

	// The cutscene a slot shows; null for an empty slot (tests).
	const PLCO_Campaign::Item* GetSlotItem(s32 aSlot) const;

private:
	struct Slot
	{
		QG_Video* myVideo = nullptr;
		QG_TextLabel* myLabel = nullptr;
		QG_Widget* myPlate = nullptr;
		QG_Widget* myHeaderPlate = nullptr;
		const PLCO_Campaign::Item* myItem = nullptr;
	};

	void PrivSetUpSlots();
	s32 PrivSlotOf(s32 aWidgetId) const;

	const PL_FrontEndContext& myContext;
	Slot mySlots[SLOT_COUNT];
	s32 myHoveredSlot = -1;
};
