/*
 * Turns a medal record into the texts and stars of a pop-up. Activation looks up the widgets,
 * saves the label texts as templates and leaves the pop-up hidden. Show makes everything visible,
 * fills the labels from the templates and hides the star texts it does not need; the close button
 * hides it all again. The templates belong to the caller and are held by reference, so handlers
 * given the same array share them.
 */
#include "TVNVORN_DecorationPopUpScreenHandler.h"

#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QG_Widget.h"
#include "TVNVORN_Template.h"

// The kind is copied, but the placeholders are kept as pointers and the templates as a reference,
// so these must outlive the handler.
TVNVORN_DecorationPopUpScreenHandler::TVNVORN_DecorationPopUpScreenHandler(QG_Manager* aManager, const char* aGuiName,
	const char* aKind, const char16_t* aNamePlaceholder, const char16_t* anInfoPlaceholder,
	const char16_t* aNextPlaceholder, Templates& aTemplates)
	: QG_Handler(aManager, aGuiName)
	, myKind(aKind)
	, myNamePlaceholder(aNamePlaceholder)
	, myInfoPlaceholder(anInfoPlaceholder)
	, myNextPlaceholder(aNextPlaceholder)
	, myTemplates(aTemplates)
{
}

TVNVORN_DecorationPopUpScreenHandler::~TVNVORN_DecorationPopUpScreenHandler() = default;

// The flag is set only at the end, so a set-up that failed halfway starts over at the next
// activation.
bool TVNVORN_DecorationPopUpScreenHandler::PrivSetUp()
{
	if (mySetUpFlag)
		return true;
	if (!myGui)
		return false;
	const std::string plate = "myPlate_" + myKind;
	myPlate = myGui->GetBaseWidget(plate.c_str(), false);
	if (!myPlate)
		return false;
	for (s32 k = 0; k < TVNVORN_MedalRecord::MAX_STARS; ++k)
	{
		const std::string star = "myPlate_Star_" + std::to_string(k + 1);
		myStarPlates[k] = myGui->GetBaseWidget(star.c_str(), false);
		if (!myStarPlates[k])
			return false;
	}
	// Must follow the order of the TEMPLATE_ values, which index this array, myLabels and
	// myTemplates alike: for "Medal", index 2 is "myText_MedalNext".
	const std::string labels[TEMPLATE_COUNT] = {"myText_" + myKind + "Name", "myText_" + myKind + "Info",
		"myText_" + myKind + "Next", "myText_Star1Text", "myText_Star2Text", "myText_Star3Text"};
	for (s32 i = 0; i < TEMPLATE_COUNT; ++i)
	{
		myLabels[i] = myGui->GetWidget<QG_TextLabel>(labels[i].c_str(), false);
		if (!myLabels[i])
			return false;
	}
	myCloseButton = myGui->GetWidget<QG_Button>("myButton_Close", false);
	if (!myCloseButton)
		return false;
	// An empty name template means the array is not filled yet. Once filled it is not read again,
	// because Show overwrites the labels and their placeholders would be gone.
	if (myTemplates[TEMPLATE_NAME].empty())
		for (s32 i = 0; i < TEMPLATE_COUNT; ++i)
		{
			const char16_t* text = myLabels[i]->GetText();
			myTemplates[i] = text ? text : u"";
		}
	mySetUpFlag = true;
	return true;
}

bool TVNVORN_DecorationPopUpScreenHandler::Activate()
{
	if (!PrivSetUp())
		return false;
	Hide(true);
	return true;
}

void TVNVORN_DecorationPopUpScreenHandler::Hide(bool aHideFlag)
{
	// Activation comes before the widget states and the flag are set, so the state asked for is
	// the one that remains, even if activating runs Activate, which hides.
	if (!myManager->FindActiveGui(GetGuiId()))
		(void)myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId());
	// Shown, it lies above the pop-up it belongs to, which may have been
	// raised since it was activated.
	if (!aHideFlag)
		(void)myManager->RaiseGui(GetGuiId());
	if (myGui)
		myGui->SetAllWidgetsState(aHideFlag ? QG_Widget::STATE_HIDDEN : QG_Widget::STATE_NORMAL);
	myHiddenFlag = aHideFlag;
}

void TVNVORN_DecorationPopUpScreenHandler::Show(const TVNVORN_MedalRecord& aRecord,
	const std::string (&aStarImages)[TVNVORN_MedalRecord::MAX_STARS])
{
	Hide(false);
	// Until set-up is complete the label pointers may be null, so nothing below may run.
	if (!mySetUpFlag)
		return;
	// Filled from the saved template, not from the label's present text, so each Show finds the
	// placeholder again. The temporary strings live until the end of the statement; keeping their
	// c_str() pointers beyond it would leave them dangling.
	myLabels[TEMPLATE_NAME]->SetText(
		TVNVORN_FillTemplate(myTemplates[TEMPLATE_NAME].c_str(), {{myNamePlaceholder, aRecord.myName.c_str()}}).c_str());
	myLabels[TEMPLATE_INFO]->SetText(
		TVNVORN_FillTemplate(myTemplates[TEMPLATE_INFO].c_str(), {{myInfoPlaceholder, aRecord.myInfo.c_str()}}).c_str());
	// The star still to earn at bronze or silver; none at gold, with all
	// three stars, or for a level the data does not know.
	const bool starTextFlag = (aRecord.myLevel == TVNVORN_MedalRecord::LEVEL_BRONZE
								  || aRecord.myLevel == TVNVORN_MedalRecord::LEVEL_SILVER)
		&& aRecord.myStars != TVNVORN_MedalRecord::MAX_STARS;
	if (starTextFlag)
	{
		// Both levels use the first star label: bronze puts myStar1 there, silver myStar2.
		const std::u16string& star =
			aRecord.myLevel == TVNVORN_MedalRecord::LEVEL_BRONZE ? aRecord.myStar1 : aRecord.myStar2;
		myLabels[TEMPLATE_STAR1]->SetText(
			TVNVORN_FillTemplate(myTemplates[TEMPLATE_STAR1].c_str(), {{u"__STAR1TEXT__", star.c_str()}}).c_str());
	}
	else
		myLabels[TEMPLATE_STAR1]->SetState(QG_Widget::STATE_HIDDEN);
	// Needed at each Show, since Hide(false) has just set every widget to normal.
	myLabels[TEMPLATE_STAR2]->SetState(QG_Widget::STATE_HIDDEN);
	myLabels[TEMPLATE_STAR3]->SetState(QG_Widget::STATE_HIDDEN);
	aRecord.Draw(myPlate, myStarPlates, aStarImages, (myKind + " pop-up").c_str());
	myLabels[TEMPLATE_NEXT]->SetText(
		TVNVORN_FillTemplate(myTemplates[TEMPLATE_NEXT].c_str(), {{myNextPlaceholder, aRecord.GetNextText().c_str()}})
			.c_str());
}

bool TVNVORN_DecorationPopUpScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// The set-up flag is tested first because the close button is null until it has been found.
	if (mySetUpFlag && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == myCloseButton->GetId())
		Hide(true);
	return true;
}
