/*
 * Shows one replaceable line of progress text on the login GUI, once Init has found the label that
 * SetText writes to.
 */
#include "TVNVORN_Connecting.h"

#include "QC_Debug.h"
#include "QG_Gui.h"
#include "QG_TextLabel.h"

TVNVORN_Connecting* TVNVORN_Connecting::ourInstance = nullptr;

TVNVORN_Connecting::TVNVORN_Connecting(QG_Manager* aManager)
	: QG_Handler(aManager, "New_LoggingIn")
{
	ourInstance = this;
}

TVNVORN_Connecting::~TVNVORN_Connecting()
{
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_Connecting::Init()
{
	// Once the label is found, later activations skip the lookup.
	if (myReadyFlag)
		return true;
	myLabel = myGui ? myGui->GetWidget<QG_TextLabel>("myText_LogIn", true) : nullptr;
	if (!myLabel)
	{
		QC_LOG("could not load gui");
		return false;
	}
	myReadyFlag = true;
	return true;
}

bool TVNVORN_Connecting::Activate()
{
	(void)Init();
	return true;
}

void TVNVORN_Connecting::SetText(const char16_t* aText)
{
	if (!myReadyFlag || !myLabel)
		return;
	// Read before SetNumLines and SetLine, because it comes from the line about to be replaced.
	const u32 color = myLabel->myLines.empty() ? 0 : myLabel->myLines[0].myColor;
	myLabel->SetNumLines(1);
	myLabel->SetLine(0, aText ? aText : u"", color);
}
