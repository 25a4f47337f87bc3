// TVNP_SPGameEndGuiHandler: the end of a single-player mission (GUI
// "MissionEnd_Objectives"): the won or lost headline with the mission's
// report, the faction banner, the primary and secondary objectives grouped
// by outcome (active, completed, failed, canceled) with their icons and
// colours, up to three medals earned (each opens "Medal_Popup"), a
// difficulty drop-down and the buttons statistics, exit, continue and
// restart (asked first through the generic question dialog).
//
// The screen is filled once, at its first activation after construction,
// from the player view (Fill takes an Outcome so the content can be given
// directly). A mission with more than three medals shows the first three
// (logged). The drop-down's selection becomes the profile's difficulty
// clamped to 0..3 (no selection is -1). The screen withdraws its question
// when it is destroyed while the question is up.
//
// Main thread only.
#pragma once

#include "PLCO_Campaign.h"
#include "QC_Types.h"
#include "QG_Handler.h"
#include "TVNVORN_GenericQuestion.h"

#include <string>
#include <vector>

class Ice;
class PLP_Player;
class QG_Button;
class QG_ComboBox;
class QG_MultiColumnTextList;
class QG_TextLabel;
class QG_TextList;
class QG_Widget;
class TVNO_Medal;
class TVNO_StatsManager;

class TVNP_SPGameEndGuiHandler : public QG_Handler, public TVNVORN_GenericQuestion::GenericQuestionListener
{
public:
	static constexpr const char* ourGuiName = "MissionEnd_Objectives";
	static constexpr s32 ourMedalSlots = 3;

	enum Group : s32
	{
		GROUP_ACTIVE,
		GROUP_COMPLETED,
		GROUP_FAILED,
		GROUP_CANCELED,
		NUM_GROUPS,
	};
	// The objectives' colours (A << 24 | R << 16 | G << 8 | B), icons and
	// counter format.
	struct ObjectiveStyle
	{
		u32 myColours[NUM_GROUPS] = { 0xffffffffu, 0xff00ff00u, 0xffff0000u, 0xff808080u };
		std::string myIcons[NUM_GROUPS];
		std::u16string myCounterFormat;
	};
	// One objective as the screen lists it.
	struct ObjectiveLine
	{
		s32 myKind = 0; // 0 primary, 1 secondary
		s32 myState = 3; // 0 completed, 1 canceled, 2 failed, 3 and 4 active
		std::u16string myName;
		u32 myCounter = 0;
		u32 myTotal = 0;
		intptr_t myData = 0;
	};
	// What the screen shows of the mission's end.
	struct Outcome
	{
		bool myWonFlag = false;
		bool myUssrFlag = false;
		// The campaign's next entry is the mission just played.
		bool myContinueFlag = false;
		s32 myDifficulty = 0;
		// "mySinglePlayerData.mySinglePlayerMissionStats" (its "myWonText"
		// and "myLostText"); may be null.
		const Ice* myMissionStats = nullptr;
		// The campaign's entry of the mission; null when the campaign does
		// not know it.
		const PLCO_Campaign::Item* myItem = nullptr;
		const TVNO_StatsManager* myStats = nullptr;
		ObjectiveStyle myStyle;
		std::vector<ObjectiveLine> myObjectives;
	};

	// aTexts: the headlines ("myStatus.*") and pictures ("spStatusImages.*");
	// aGameText: the difficulty names and the restart question. Either may
	// be null (empty texts). aView may be null (nothing is sent).
	TVNP_SPGameEndGuiHandler(QG_Manager* aManager, PLP_Player* aView, const Ice* aTexts, const Ice* aGameText);
	~TVNP_SPGameEndGuiHandler() override;

	// Fills the widgets (set up) from anOutcome.
	void Fill(const Outcome& anOutcome);
	// The style of "myObjectiveGuiInfo" (null: the defaults).
	static ObjectiveStyle ReadObjectiveStyle(const Ice* anInfo);
	// The drop-down's selection as a difficulty.
	static s32 ClampDifficulty(s32 aSelection);
	// The medals shown, in slot order.
	const std::vector<const TVNO_Medal*>& GetShownMedals() const { return myShownMedals; }
	bool IsSetUp() const { return mySetUpFlag; }
	// The difficulties chosen (the profile's when there is one).
	s32 GetChosenDifficulty() const { return myChosenDifficulty; }

	bool Activate() override;
	bool Deactivate() override;
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }
	void OnQuestionResponse(s32 aKind) override;

private:
	bool PrivSetUp();
	Outcome PrivGatherOutcome() const;
	void PrivChooseDifficulty();
	void PrivFillObjectives(QG_MultiColumnTextList* aList, s32 aKind, const Outcome& anOutcome);
	const char16_t* PrivText(const Ice* aNode, const char* aPath) const;

	PLP_Player* myView;
	const Ice* myTexts;
	const Ice* myGameText;
	bool mySetUpFlag = false;
	QG_TextLabel* myCongratulation = nullptr;
	QG_TextList* myReport = nullptr;
	QG_Widget* myBlackBackground = nullptr;
	QG_Widget* myBanner = nullptr;
	QG_Button* myMedalButtons[ourMedalSlots] = {};
	QG_TextLabel* myMedalNames[ourMedalSlots] = {};
	QG_MultiColumnTextList* myPrimary = nullptr;
	QG_MultiColumnTextList* mySecondary = nullptr;
	QG_ComboBox* myDifficulty = nullptr;
	QG_Button* myStatsButton = nullptr;
	QG_Button* myExitButton = nullptr;
	QG_Button* myContinueButton = nullptr;
	QG_Button* myRestartButton = nullptr;
	std::vector<const TVNO_Medal*> myShownMedals;
	s32 myChosenDifficulty = 0;
};
