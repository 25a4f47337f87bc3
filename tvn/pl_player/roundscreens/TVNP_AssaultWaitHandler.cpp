// TVNP_AssaultWaitHandler: the wait for the next assault round (see the
// header).
#include "TVNP_AssaultWaitHandler.h"

#include "PLP_TextFormat.h"
#include "TVNP_ScreenWidget.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_TextLabel.h"
#include "QI_Time.h"

#include <cmath>
#include <string>

// Shows a countdown to the next assault round, or a text without a number while the time is
// unknown, and closes itself when the countdown ends. Create reads both texts, and Activate finds
// the large and small labels once. Update does the rest: it derives the seconds from the end time,
// asks the round source which label size applies, and rewrites the labels on each call.
TVNP_AssaultWaitHandler* TVNP_AssaultWaitHandler::Create(QG_Manager* aManager, const Ice* aTexts, TVNP_RoundSource aSource)
{
	const Ice* node = Ice::GetMember(aTexts, "myGameModeAssault", Ice::FAIL_SILENT);
	// Without a texts node at all (a view made without the game text) the
	// screen shows empty texts; a texts node without the block is an error.
	if (aTexts && !node)
	{
		QC_ERROR("The assault screens' texts \"myGameModeAssault\" are missing");
		return nullptr;
	}
	auto* screen = new TVNP_AssaultWaitHandler(aManager, std::move(aSource));
	screen->myCountdownText = PLP_LocText(node, "myWaitScreenCountdownText");
	screen->myUnknownTimeText = PLP_LocText(node, "myWaitScreenUnknownTimeText");
	return screen;
}

TVNP_AssaultWaitHandler::TVNP_AssaultWaitHandler(QG_Manager* aManager, TVNP_RoundSource aSource)
	: QG_Handler(aManager, ourGuiName)
	, mySource(std::move(aSource))
{
}

bool TVNP_AssaultWaitHandler::Activate()
{
	if (myFoundFlag)
		return true;
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myText_StatusText", myLabels[0], foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_StatusTextSmall", myLabels[1], foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_Counter", myLabels[2], foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_CounterSmall", myLabels[3], foundFlag);
	// Update relies on this flag, not on the pointers, as a partly failed search may have filled
	// some labels.
	myFoundFlag = foundFlag;
	return foundFlag;
}

bool TVNP_AssaultWaitHandler::Update()
{
	if (!myFoundFlag)
		return true;
	f32 left = myEndTime - QI_Time::ourCurrentTime;
	// Part seconds round up, so 0.3 seconds left still shows 1 and the screen stays open.
	const u32 remaining = left > 0.0f ? u32(std::ceil(left)) : 0u;
	std::u16string counter;
	const std::u16string& status = myUnknownTimeFlag ? myUnknownTimeText : myCountdownText;
	if (!myUnknownTimeFlag)
	{
		const std::string digits = std::to_string(remaining);
		// Decimal digits have the same codes in UTF-16, so they can be widened one by one.
		counter.assign(digits.begin(), digits.end());
	}
	TVNP_RoundFacts facts;
	if (mySource)
		mySource(facts);
	const bool smallFlag = facts.myStrategicMapFlag;
	for (s32 pair = 0; pair < 2; ++pair)
	{
		// Pair 0 is the status at indices 0 and 1, pair 1 the counter at 2 and 3, with the small
		// label second. With the small size, the counter shows label 3 and hides label 2.
		QG_TextLabel* shown = myLabels[pair * 2 + (smallFlag ? 1 : 0)];
		QG_TextLabel* hidden = myLabels[pair * 2 + (smallFlag ? 0 : 1)];
		shown->SetText(pair == 0 ? status.c_str() : counter.c_str());
		shown->SetState(QG_Widget::STATE_NORMAL);
		hidden->SetState(QG_Widget::STATE_HIDDEN);
	}
	// An unknown time keeps the screen open even when the end time has passed.
	if (remaining == 0 && !myUnknownTimeFlag)
		TVNP_CloseScreenGui(myManager, myGuiId);
	return true;
}
