/*
 * Lays out the tool-tip box afresh in each update from the record the pointer device carries. The
 * first activation binds the widgets and measures the dummies; until that succeeds, Update shows
 * nothing. An update hides what the last one showed, copies the record's texts, clears its request
 * flags and stacks the filled parts downwards with a running y. The total height is known only at
 * the end, so the widgets remembered in myShown are then all shifted by one offset and the
 * background is sized to fit. Shortcut texts come from the key bindings, not from the record.
 */
#include "TVNP_InformationBoxHandler.h"

#include "Ice.h"
#include "PLCO_ControllerOptions.h"
#include "PLP_Player.h"
#include "PLP_TextFormat.h"
#include "QC_Debug.h"
#include "QG_Device.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"
#include "QI_Input.h"

#include <cstdio>
#include <new>

namespace
{
	const char* const locFactPlates[3] = { "myPlate_Fact1", "myPlate_Fact2", "myPlate_Fact3" };
	const char* const locFactLabels[3] = { "myTextLabel_Fact1", "myTextLabel_Fact2", "myTextLabel_Fact3" };

	// Widens byte by byte, so only characters up to U+00FF can come out. The u8 cast stops bytes
	// from 0x80 up being sign-extended: 0xE4 becomes U+00E4, not U+FFE4. Null gives an empty text.
	std::u16string locBoxText(const char* aText)
	{
		std::u16string text;
		for (const char* c = aText; c && *c; ++c)
			text += char16_t(u8(*c));
		return text;
	}

	std::u16string locBoxText(const char16_t* aText)
	{
		return aText ? std::u16string(aText) : std::u16string();
	}
}

TVNP_InformationBoxHandler::TVNP_InformationBoxHandler(QG_Manager* aManager, const Ice* aData, const Ice* aTexts, QG_Device* aPointer)
	: QG_Handler(aManager, ourGuiName)
	, myData(aData)
	, myTexts(aTexts)
	, myCursor(aPointer)
{
}

TVNP_InformationBoxHandler* TVNP_InformationBoxHandler::Create(QG_Manager* aManager, const Ice* aData, const Ice* aTexts, QG_Device* aPointer)
{
	return new (std::nothrow) TVNP_InformationBoxHandler(aManager, aData, aTexts, aPointer);
}

// Goes on after a miss, so one failed activation logs the names of all missing widgets.
bool TVNP_InformationBoxHandler::PrivBind()
{
	bool boundFlag = true;
	const auto widget = [this, &boundFlag](const char* aName) {
		QG_Widget* found = myGui ? myGui->GetBaseWidget(aName, true) : nullptr;
		if (!found)
		{
			QC_ERROR("Failed to find widget '%s'", aName);
			boundFlag = false;
		}
		return found;
	};
	const auto label = [this, &boundFlag, &widget](const char* aName) {
		QG_Widget* found = widget(aName);
		QG_TextLabel* text = dynamic_cast<QG_TextLabel*>(found);
		// A name that is not there was already logged by widget(); this reports one that exists
		// but is no text label.
		if (found && !text)
		{
			QC_ERROR("Failed to find widget '%s'", aName);
			boundFlag = false;
		}
		return text;
	};
	myBackground = widget("myPlate_Background");
	myHeadlineLabel = label("myTextLabel_Headline");
	myShortcutLabel = label("myTextLabel_Shortcut");
	myDescriptionLabel = label("myTextLabel_Description");
	myInstructionLabel = label("myTextLabel_Instruction");
	for (s32 i = 0; i < 3; ++i)
	{
		myFactPlates[i] = widget(locFactPlates[i]);
		myFactLabels[i] = label(locFactLabels[i]);
	}
	myUnitStateLabel = label("myTextLabel_UnitState");
	myUnitImage = widget("myPlate_UnitImage");
	QG_Widget* background = widget("myDummy_Background");
	QG_Widget* headline = widget("myDummy_Headline");
	QG_Widget* description = widget("myDummy_Description");
	QG_Widget* fact1 = widget("myDummy_Fact1");
	QG_Widget* fact2 = widget("myDummy_Fact2");
	(void)widget("myDummy_UnitState");
	(void)widget("myDummy_UnitImage");
	if (!boundFlag)
		return false;
	// Only reached with every widget found, as the dummies are dereferenced here. With the
	// description dummy at 0.50, 0.10 high, and the fact dummies at 0.62 and 0.66, the gap is 0.02
	// and the fact spacing 0.04.
	myBottom = background->myY + background->myHeight;
	myGap = fact1->myY - (description->myY + description->myHeight);
	myHeadlineHeight = headline->myHeight;
	myFactSpacing = fact2->myY - fact1->myY;
	return true;
}

bool TVNP_InformationBoxHandler::Activate()
{
	// A failed bind leaves the flag unset, so the next activation tries again.
	if (!myInitialisedFlag)
	{
		if (!PrivBind())
			return false;
		myInitialisedFlag = true;
		HideAll();
	}
	return true;
}

void TVNP_InformationBoxHandler::HideAll()
{
	QG_Widget* const widgets[] = { myBackground, myHeadlineLabel, myShortcutLabel, myDescriptionLabel, myInstructionLabel,
		myFactPlates[0], myFactPlates[1], myFactPlates[2], myFactLabels[0], myFactLabels[1], myFactLabels[2], myUnitStateLabel,
		myUnitImage };
	// The null test lets this run before the widgets are bound.
	for (QG_Widget* widget : widgets)
		if (widget)
			widget->SetState(QG_Widget::STATE_HIDDEN);
	myShownFlag = false;
	myShownCount = 0;
}

// Answers whether a box is wanted. If several request flags are set, the first tested wins: plain,
// then key, then rich. Fields a mode does not fill stay empty, and Update leaves their widgets
// hidden.
bool TVNP_InformationBoxHandler::PrivCollect(const QG_ToolTipInfo& anInfo, Texts& aTextsOut) const
{
	if (anInfo.myPlainFlag)
	{
		aTextsOut.myHeadline = locBoxText(anInfo.myText1.GetText());
		aTextsOut.myShortcut = anInfo.myRef1.GetText() ? anInfo.myRef1.GetText() : "";
		aTextsOut.myDescription = locBoxText(anInfo.myText2.GetText());
		for (s32 i = 0; i < 3; ++i)
		{
			aTextsOut.myFactPictures[i] = anInfo.myLineRefs[i].GetText() ? anInfo.myLineRefs[i].GetText() : "";
			aTextsOut.myFactTexts[i] = locBoxText(anInfo.myLineTexts[i].GetText());
		}
		aTextsOut.myInstruction = locBoxText(anInfo.myText3.GetText());
		return true;
	}
	if (anInfo.myRefSetFlag)
	{
		// A missing entry leaves the texts empty: the box shows only its
		// background.
		const std::string member = std::string("myInformationBoxes.") + (anInfo.myRef.GetText() ? anInfo.myRef.GetText() : "");
		const Ice* entry = myData ? Ice::GetMember(myData, member.c_str(), Ice::FAIL_SILENT) : nullptr;
		if (entry)
		{
			aTextsOut.myHeadline = PLP_LocText(entry, "myHeadline");
			const char* shortcut = Ice::GetMemberValue(entry, "myShortcutKey", Ice::FAIL_SILENT);
			aTextsOut.myShortcut = shortcut ? shortcut : "";
			aTextsOut.myDescription = PLP_LocText(entry, "myDescription");
		}
		return true;
	}
	if (anInfo.myRichFlag)
	{
		aTextsOut.myHeadline = locBoxText(anInfo.myText1.GetText());
		aTextsOut.myShortcut = anInfo.myRef1.GetText() ? anInfo.myRef1.GetText() : "";
		aTextsOut.myDescription = locBoxText(anInfo.myText2.GetText());
		aTextsOut.myInstruction = locBoxText(anInfo.myText3.GetText());
		aTextsOut.myUnitState = locBoxText(anInfo.myText4.GetText());
		aTextsOut.myHoldFire = locBoxText(anInfo.myText5.GetText());
		aTextsOut.myUnitImage = anInfo.myRef2.GetText() ? anInfo.myRef2.GetText() : "";
		return true;
	}
	return false;
}

void TVNP_InformationBoxHandler::PrivShow(QG_Widget* aWidget, f32 aY)
{
	aWidget->SetState(QG_Widget::STATE_NORMAL);
	aWidget->SetPositionRaw(aWidget->myX, aY);
	// The twelve entries are just enough for a full box: shortcut, headline, unit line, unit
	// picture, description, three fact plates, three fact labels and instruction. A widget added
	// to the layout needs a larger array, or it would miss the final shift.
	if (myShownCount < s32(std::size(myShown)))
		myShown[myShownCount++] = aWidget;
}

f32 TVNP_InformationBoxHandler::PrivShowText(QG_TextLabel* aLabel, const std::u16string& aText, f32 aY)
{
	// The text must be set before the measuring, since the height depends on it.
	aLabel->SetText(aText.c_str());
	PrivShow(aLabel, aY);
	f32 height = 0.0f;
	(void)aLabel->GetTextHeight(&height);
	return height + myGap;
}

bool TVNP_InformationBoxHandler::Update()
{
	QG_ToolTipInfo* info = myCursor ? myCursor->GetToolTipInfo() : nullptr;
	// Done before the early returns, so the box vanishes in the first frame in which no screen
	// asks for it.
	if (myShownFlag)
		HideAll();
	if (!info || !myInitialisedFlag)
		return true;
	Texts texts;
	if (!PrivCollect(*info, texts))
		return true;
	// The record holds for one frame: a screen fills it again each frame
	// the pointer stays over its item.
	info->myRefSetFlag = false;
	info->myPlainFlag = false;
	info->myRichFlag = false;

	myShownCount = 0;
	// Until the final shift, y counts from the upper edge of the box, not of the screen.
	f32 y = myGap;
	myBackground->SetState(QG_Widget::STATE_NORMAL);
	if (!texts.myShortcut.empty())
	{
		const std::u16string key = GetShortcutText(texts.myShortcut.c_str());
		if (!key.empty() && key != u"???")
		{
			myShortcutLabel->SetText(key.c_str());
			PrivShow(myShortcutLabel, y);
		}
	}
	if (!texts.myHeadline.empty())
	{
		myHeadlineLabel->SetText(texts.myHeadline.c_str());
		PrivShow(myHeadlineLabel, y);
		// The step past the headline further down allows for one line only, so a wrapped headline
		// adds its other lines here. With 3 lines and a label height of 0.06 that is 0.04.
		const s32 lines = myHeadlineLabel->GetTextHeight(nullptr);
		if (lines >= 2)
			y += (myHeadlineLabel->myHeight / f32(lines)) * f32(lines - 1);
	}
	if (!texts.myUnitState.empty() || !texts.myHoldFire.empty())
	{
		// Moves past the headline. The same step after this block then moves past the unit line,
		// or past the headline when there is no unit line.
		y += myHeadlineHeight + myGap;
		std::u16string line;
		if (!texts.myUnitState.empty() && !texts.myHoldFire.empty())
			line = PLP_FormatText(u"%s - %s", { texts.myUnitState, texts.myHoldFire });
		else
			line = texts.myUnitState.empty() ? texts.myHoldFire : texts.myUnitState;
		myUnitStateLabel->SetText(line.c_str());
		PrivShow(myUnitStateLabel, y);
		if (!texts.myUnitImage.empty())
		{
			(void)myUnitImage->SetImage(texts.myUnitImage.c_str());
			PrivShow(myUnitImage, y);
		}
	}
	y += myHeadlineHeight + myGap;
	if (!texts.myDescription.empty())
		y += PrivShowText(myDescriptionLabel, texts.myDescription, y);
	// The first empty text ends the facts: with "A", "" and "C" only "A" is shown.
	for (s32 i = 0; i < 3 && !texts.myFactTexts[i].empty(); ++i)
	{
		(void)myFactPlates[i]->SetImage(texts.myFactPictures[i].c_str());
		PrivShow(myFactPlates[i], y);
		myFactLabels[i]->SetText(texts.myFactTexts[i].c_str());
		PrivShow(myFactLabels[i], y);
		y += myFactSpacing;
	}
	y += myGap;
	// The box takes the instruction's lines in too.
	if (!texts.myInstruction.empty())
		y += PrivShowText(myInstructionLabel, texts.myInstruction, y);

	// The box grows upwards from its bottom edge.
	const f32 top = myBottom - y;
	// With the bottom at 0.9 and y at 0.3 the top is 0.6, and a widget stacked at 0.05 ends up at
	// 0.65.
	myBackground->SetPositionRaw(myBackground->myX, top);
	myBackground->SetHeightRaw(y);
	for (s32 i = 0; i < myShownCount; ++i)
		myShown[i]->SetPositionRaw(myShown[i]->myX, myShown[i]->myY + top);
	myShownFlag = true;
	return true;
}

// Bindings set on the handler go first; otherwise those of the current player view, or null
// without a view.
const PLCO_ControllerOptions* TVNP_InformationBoxHandler::PrivBindings() const
{
	if (myKeyBindings)
		return myKeyBindings;
	const PLP_Player* view = PLP_Player::GetCurrent();
	return view ? view->GetControllerOptions() : nullptr;
}

std::u16string TVNP_InformationBoxHandler::GetShortcutText(const char* aCommand) const
{
	const PLCO_ControllerOptions* bindings = PrivBindings();
	const PLCO_ControllerOptions::Action* action = bindings && aCommand ? bindings->FindAction(aCommand) : nullptr;
	const PLCO_ControllerOptions::Mapping* mapping = action ? bindings->FindMapping(action->myId) : nullptr;
	// Input counts outside 1 to MAX_INPUTS count as unbound, so the reads of myInputs below stay
	// within the filled entries.
	if (!mapping || mapping->myInputCount == 0 || mapping->myInputCount > PLCO_ControllerOptions::MAX_INPUTS)
		return std::u16string();
	// The tests for >= 0 below keep a device left at -1 from matching an input.
	s32 pad = -1;
	s32 keyboard = -1;
	s32 mouse = -1;
	PLCO_ControllerOptions::FindDevices(pad, keyboard, mouse);
	const PLCO_ControllerOptions::Input& first = mapping->myInputs[0];
	if (keyboard >= 0 && first.myDevice == keyboard)
	{
		std::u16string text = locBoxText(QI_Input::GetKeyName(first.myInput));
		// Only exactly two inputs, both on the keyboard, are joined, such as "Ctrl+F"; in other
		// cases the first key stands alone.
		if (mapping->myInputCount == 2 && mapping->myInputs[1].myDevice == keyboard)
			text += u"+" + locBoxText(QI_Input::GetKeyName(mapping->myInputs[1].myInput));
		return text;
	}
	if (mouse >= 0 && first.myDevice == mouse)
	{
		// The axis kinds are told apart first; any other mouse input is shown with its number
		// unchanged, so input 2 reads as button 2.
		if (first.myKind == PLCO_ControllerOptions::KIND_AXIS_NEGATIVE)
			return PLP_LocText(myTexts, "myOptions.MouseWheelDown");
		if (first.myKind == PLCO_ControllerOptions::KIND_AXIS_POSITIVE)
			return PLP_LocText(myTexts, "myOptions.MouseWheelUp");
		return PLP_FormatText(u"%s %u", { PLP_LocText(myTexts, "myOptions.MouseButton"), s32(first.myInput) });
	}
	// A command whose first input is on neither keyboard nor mouse has no text.
	return std::u16string();
}
