// TVNP_HelpBoxHandler: the help box (see the header).
#include "TVNP_HelpBoxHandler.h"

#include "TVNP_ScreenWidget.h"

#include "QG_TextLabel.h"
#include "QG_Widget.h"

// Binds the help box's widgets once and then works in two stages. Show and Hide store the icon
// name and text and switch the widgets' states, testing for null because they can run before
// Activate has bound anything. Update then writes the icon, label position and text into the
// widgets, and does nothing until the box is both activated and shown. A first activation ends in
// Hide, so it drops what an earlier Show stored.
TVNP_HelpBoxHandler::TVNP_HelpBoxHandler(QG_Manager* aManager)
	: QG_Handler(aManager, ourGuiName)
{
}

bool TVNP_HelpBoxHandler::Activate()
{
	if (myActivatedFlag)
		return true;
	bool foundFlag = true;
	TVNP_FindScreenWidget(myGui, "myPlate_Background", myBackground, foundFlag);
	TVNP_FindScreenWidget(myGui, "myPlate_Icon", myIcon, foundFlag);
	TVNP_FindScreenWidget(myGui, "myText_Message", myLabel, foundFlag);
	if (!foundFlag)
		return false;
	myActivatedFlag = true;
	// Read once, before Update moves the label: with the icon at 0.10 and the label at 0.15, text
	// starts at 0.10 without an icon.
	myNoIconX = myIcon->myX;
	myIconX = myLabel->myX;
	Hide();
	return true;
}

void TVNP_HelpBoxHandler::Show(const char* anIcon, const char16_t* aText)
{
	myShownFlag = true;
	myIconName = anIcon ? anIcon : "";
	myText = aText ? aText : u"";
	for (QG_Widget* widget : { myBackground, myIcon, static_cast<QG_Widget*>(myLabel) })
	{
		if (widget)
			widget->SetState(QG_Widget::STATE_NORMAL);
	}
}

void TVNP_HelpBoxHandler::Hide()
{
	myShownFlag = false;
	myIconName.clear();
	myText.clear();
	for (QG_Widget* widget : { myBackground, myIcon, static_cast<QG_Widget*>(myLabel) })
	{
		if (widget)
			widget->SetState(QG_Widget::STATE_HIDDEN);
	}
}

bool TVNP_HelpBoxHandler::Update()
{
	if (!myShownFlag || !myActivatedFlag)
		return true;
	if (!myIconName.empty())
	{
		myIcon->SetState(QG_Widget::STATE_NORMAL);
		myIcon->SetPrefab(myIconName.c_str());
		myLabel->SetPositionRaw(myIconX, myLabel->myY);
	}
	else
	{
		myIcon->SetState(QG_Widget::STATE_HIDDEN);
		myLabel->SetPositionRaw(myNoIconX, myLabel->myY);
	}
	myLabel->SetText(myText.c_str());
	return true;
}
