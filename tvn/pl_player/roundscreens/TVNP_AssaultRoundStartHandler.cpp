// TVNP_AssaultRoundStartHandler: the assault round's start (see the header).
#include "TVNP_AssaultRoundStartHandler.h"

#include "PLP_TextFormat.h"
#include "TVNP_ScreenWidget.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QC_Hash.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"

namespace
{
	// Fills three labels with the phase, the local player's role and the round's length, then
	// closes the screen once its time is up. Create loads the texts into an array indexed by this
	// enum, and Activate picks from it using facts fetched anew from the round source. Open either
	// refreshes a screen that is already active or has the manager activate it, and Update
	// compares the clock with the close time set by Activate.
	enum RoundStartText : s32
	{
		FULL_ATTACKING,
		FULL_DEFENDING,
		PHASE_1,
		PHASE_2,
		LENGTH_ATTACKING_1,
		LENGTH_DEFENDING_1,
		LENGTH_ATTACKING_2,
		LENGTH_DEFENDING_2,
	};
	// The order must match the enum, since Create stores name i as text i.
	const char* const locRoundStartTextNames[] = { "myFullAttackingText", "myFullDefendingText", "myPhase1Text", "myPhase2Text",
		"myRoundLengthAttacking1Text", "myRoundLengthDefending1Text", "myRoundLengthAttacking2Text",
		"myRoundLengthDefending2Text" };
}

TVNP_AssaultRoundStartHandler* TVNP_AssaultRoundStartHandler::Create(QG_Manager* aManager, const Ice* aTexts,
	TVNP_RoundSource aSource)
{
	const Ice* node = Ice::GetMember(aTexts, "myGameModeAssault", Ice::FAIL_SILENT);
	// Without a texts node at all (a view made without the game text) the
	// screen shows empty texts; a texts node without the block is an error.
	if (aTexts && !node)
	{
		QC_ERROR("The assault screens' texts \"myGameModeAssault\" are missing");
		return nullptr;
	}
	auto* screen = new TVNP_AssaultRoundStartHandler(aManager, std::move(aSource));
	for (s32 i = 0; i < 8; ++i)
		screen->myTexts[i] = PLP_LocText(node, locRoundStartTextNames[i]);
	return screen;
}

TVNP_AssaultRoundStartHandler::TVNP_AssaultRoundStartHandler(QG_Manager* aManager, TVNP_RoundSource aSource)
	: QG_Handler(aManager, ourGuiName)
	, mySource(std::move(aSource))
{
}

bool TVNP_AssaultRoundStartHandler::Activate()
{
	// The flag is set only once all three labels are found, so a failed activation searches again
	// next time.
	if (!myFoundFlag)
	{
		bool foundFlag = true;
		TVNP_FindScreenWidget(myGui, "Heading", myLabels[0], foundFlag);
		TVNP_FindScreenWidget(myGui, "title", myLabels[1], foundFlag);
		TVNP_FindScreenWidget(myGui, "info", myLabels[2], foundFlag);
		if (!foundFlag)
			return false;
		myFoundFlag = true;
	}
	// Each activation restarts the display time: one at 100 seconds closes at the first update
	// after 104.
	myCloseTime = QI_Time::ourCurrentTime + ourShowSeconds;
	TVNP_RoundFacts facts;
	if (mySource)
		mySource(facts);
	const bool attackingFlag = facts.IsAttackingNow();
	myLabels[1]->SetText(myTexts[attackingFlag ? FULL_ATTACKING : FULL_DEFENDING].c_str());
	if (facts.IsPhaseOne())
	{
		myLabels[0]->SetText(myTexts[PHASE_1].c_str());
		myLabels[2]->SetText(myTexts[attackingFlag ? LENGTH_ATTACKING_1 : LENGTH_DEFENDING_1].c_str());
		return true;
	}
	// Without any round one times there is no time to beat, and the text is formatted with zero.
	const f32 time = facts.myRound1Times.empty() ? 0.0f : facts.myTimeValue;
	myLabels[0]->SetText(myTexts[PHASE_2].c_str());
	myLabels[2]->SetText(PLP_FormatText(myTexts[attackingFlag ? LENGTH_ATTACKING_2 : LENGTH_DEFENDING_2],
		{ PLP_TextArg(TVNP_Minutes(time)), PLP_TextArg(TVNP_Seconds(time)) })
			.c_str());
	return true;
}

void TVNP_AssaultRoundStartHandler::Open()
{
	// An active screen is not activated again through the manager; calling Activate directly
	// refreshes its texts and extends its time.
	if (myManager && myManager->FindActiveGui(myGuiId))
		(void)Activate();
	else if (myManager)
		(void)myManager->ActivateGui(myGuiId, 0);
}

bool TVNP_AssaultRoundStartHandler::Update()
{
	if (QI_Time::ourCurrentTime > myCloseTime)
		TVNP_CloseScreenGui(myManager, myGuiId);
	return true;
}
