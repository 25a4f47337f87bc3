// TVNVORN_ProfileDecorationsPage: what the profile pop-up's medals page
// (TVNVORN_ProfileMedalsScreenHandler) and badges page
// (TVNVORN_ProfileBadgesScreenHandler) share: a plate and three star plates
// per decoration, three tabs to the other pages, the decoration records
// and the pop-up that a press on a plate opens with its record.
//
// Set-up (the first activation) finds plate n ("<plate prefix>n") together
// with the texts and images of its record, then the star plates
// ("myPlate_Star_k", three per decoration in decoration order) and the tabs;
// a missing widget, text or image, or a missing messaging service, refuses
// it. Shown (hide operation false), the page draws every decoration: its
// level's image and its earned stars (TVNVORN_MedalRecord::Draw).
//
// Per viewed profile a page goes not requested -> requested -> received; an
// answer shows the page only when it is visible already (its tab was
// pressed), so a fetch started by the pointer over a tab fills the records
// quietly. Reset (the profile pop-up hides) forgets the levels. Main thread
// only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"
#include "QG_TabView.h"
#include "QVH_IDecorationListener.h"
#include "TVNVORN_MedalRecord.h"
#include "TVNVORN_ProfileTabs.h"

#include <string>
#include <vector>

class Ice;
class QVH_Messaging;
class TVNVORN_DecorationPopUpScreenHandler;

class TVNVORN_ProfileDecorationsPage : public QG_Handler, public QG_IHideableScreen, public QVH_IDecorationListener
{
public:
	struct Kind
	{
		const char* myGuiName;
		const char* myPlatePrefix; // "myPlate_Medal_"
		const char* myGroup; // "myMedals"
		const char* myEntry; // "myMedal"
		s32 myCount;
		TVNVORN_ProfileTabs::Page myTabs[3];
	};

	TVNVORN_ProfileDecorationsPage(QG_Manager* aManager, const Ice* aData, const Ice* aStrings, const Kind& aKind);
	~TVNVORN_ProfileDecorationsPage() override;

	// Awaited ids 0, every level and star count 0, not requested.
	void Reset();
	bool IsRequested() const { return myRequestedFlag; }
	bool IsHidden() const { return myHiddenFlag; }
	const std::vector<TVNVORN_MedalRecord>& GetRecords() const { return myRecords; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool Update() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	// QG_IHideableScreen
	void Hide(bool aHideFlag) override;

protected:
	// The pop-up a press on a plate shows its record in (set by the kind).
	virtual TVNVORN_DecorationPopUpScreenHandler* PrivPopUp() = 0;
	// An answer of aCount entries for anAwaited (not 0); else false, logged
	// with aCountError or "got data for wrong profile back".
	static bool PrivIsAwaited(const DecorationList& aList, s32 aCount, u32 anAwaited, const char* aCountError);
	// Draws the decorations when shown; the profile pop-up then hides its
	// pages and shows this one, unless it is hidden.
	void PrivReceived();
	void PrivDraw();

	const Ice* myData;
	const Ice* myStrings;
	const Kind& myKind;
	QVH_Messaging* myMessaging = nullptr;
	std::vector<TVNVORN_MedalRecord> myRecords;
	std::vector<QG_Widget*> myPlates;
	std::vector<QG_Widget*> myStarPlates;
	TVNVORN_ProfileTabs myTabs;
	u32 myAwaitedProfileId = 0;
	bool myRequestedFlag = false;
	bool mySetUpFlag = false;
	bool myHiddenFlag = true;

private:
	bool PrivSetUp();
};
