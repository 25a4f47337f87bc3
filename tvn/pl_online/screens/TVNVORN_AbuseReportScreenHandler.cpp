/*
 * Runs the dialog in which a player describes a problem with one profile and sends it to the
 * messaging service. Open brings the GUI up and then names the profile; that order matters because
 * Activate zeroes the profile id and blanks the label. Update keeps the send button in step with
 * the text length, and HandleEvent sends or closes. PrivInit looks the widgets up once, and its
 * flag guards the code that uses them.
 */
#include "TVNVORN_AbuseReportScreenHandler.h"

#include "PLP_UIHandler.h"
#include "PLVORN_Client.h"
#include "QC_Debug.h"
#include "QG_Button.h"
#include "QG_CheckBox.h"
#include "QG_EditableText.h"
#include "QG_Event.h"
#include "QG_Gui.h"
#include "QG_Manager.h"
#include "QG_TextLabel.h"
#include "QVH_Messaging.h"
#include "QVH_Profile.h"
#include "TVNVORN_PlayerText.h"
#include "TVNVORN_Template.h"

// Shared by all instances and filled once from the label's first text, because Activate and
// SetProfile overwrite that label.
std::u16string TVNVORN_AbuseReportScreenHandler::ourTemplate;
TVNVORN_AbuseReportScreenHandler* TVNVORN_AbuseReportScreenHandler::ourInstance = nullptr;

namespace
{
	const char* const locGui = "VornholdAbuseReport";

	bool locPressed(const QG_Event& anEvent, const QG_Widget* aWidget)
	{
		return aWidget && (anEvent.myFlags & QG_Event::FLAG_PRESS_TAKEN) && anEvent.myWidgetId == aWidget->GetId();
	}
} // namespace

TVNVORN_AbuseReportScreenHandler::TVNVORN_AbuseReportScreenHandler(QG_Manager* aManager)
	: QG_Handler(aManager, locGui)
{
	ourInstance = this;
}

TVNVORN_AbuseReportScreenHandler::~TVNVORN_AbuseReportScreenHandler()
{
	// A newer instance may have registered itself since; it must stay registered.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_AbuseReportScreenHandler::PrivInit()
{
	if (myInitialisedFlag)
		return true;
	if (!myGui)
		return false;
	myLabel = myGui->GetWidget<QG_TextLabel>("myInstantMessageWindowLabel", false);
	myKickLabel = myGui->GetWidget<QG_TextLabel>("myLabelKick", false);
	myKickBox = myGui->GetWidget<QG_CheckBox>("myCheckBox_Kick", false);
	myInput = myGui->GetWidget<QG_TextInput>("myInstantMessageInput", false);
	mySendButton = myGui->GetWidget<QG_Button>("myButton_Send", false);
	myCloseButton = myGui->GetWidget<QG_Button>("myCloseButton", false);
	// A missing widget leaves the flag false, so Activate fails, Update and HandleEvent touch no
	// widget, and the next Activate looks them all up again.
	if (!myLabel || !myKickLabel || !myKickBox || !myInput || !mySendButton || !myCloseButton)
	{
		QC_LOG("could not load gui");
		return false;
	}
	if (ourTemplate.empty() && myLabel->GetText())
		ourTemplate = myLabel->GetText();
	myInput->SetMaxLength(MAX_TEXT_LENGTH);
	myInitialisedFlag = true;
	return true;
}

bool TVNVORN_AbuseReportScreenHandler::Activate()
{
	if (!PrivInit())
		return false;
	myInput->Clear();
	myKickBox->SetChecked(false);
	myKickBox->SetState(QG_Widget::STATE_HIDDEN);
	myKickLabel->SetState(QG_Widget::STATE_HIDDEN);
	myProfileId = 0;
	myLabel->SetText(u"");
	(void)myManager->SetFocusWidget(myInput);
	return true;
}

void TVNVORN_AbuseReportScreenHandler::Open(u32 aProfileId)
{
	// When the dialog is already open, activation is skipped: text typed so far stays and only the
	// profile changes.
	if (!myManager->FindActiveGui(GetGuiId()) && !myManager->ActivateGui(GetGuiId(), QG_Event::NoGuiId()))
		return;
	SetProfile(aProfileId);
}

void TVNVORN_AbuseReportScreenHandler::SetProfile(u32 aProfileId)
{
	// Stored before the lookup, so a report still carries the id when the profile cannot be found;
	// the label then keeps its present text.
	myProfileId = aProfileId;
	QVH_Messaging* messaging = QVH_Messaging::GetInstance();
	QVH_Profile profile;
	if (!myLabel || !messaging || !messaging->GetProfile(aProfileId, profile))
		return;
	const std::u16string name = TVNVORN_PlayerText::Plain(profile.myName.GetText());
	myLabel->SetText(TVNVORN_FillTemplate(ourTemplate.c_str(), {{u"__PROFILENAME__", name.c_str()}}).c_str());
}

bool TVNVORN_AbuseReportScreenHandler::Update()
{
	if (!myInitialisedFlag)
		return true;
	const char16_t* text = myInput->GetText();
	const size_t length = text ? std::char_traits<char16_t>::length(text) : 0;
	// Counts UTF-16 units: 15 leaves the button disabled, 16 enables it, and a character outside
	// the basic plane counts as two.
	mySendButton->SetState(length > MIN_TEXT_LENGTH ? QG_Widget::STATE_NORMAL : QG_Widget::STATE_DISABLED);
	return true;
}

void TVNVORN_AbuseReportScreenHandler::PrivClose()
{
	if (myInput && myManager->IsFocusWidget(myInput))
		myManager->DropFocus(myInput);
	(void)myManager->DeactivateGui(GetGuiId());
}

bool TVNVORN_AbuseReportScreenHandler::HandleEvent(QG_Event& anEvent)
{
	// Done for every event, even when the widgets were never found.
	if (PLP_UIHandler* input = PLP_UIHandler::GetInstance())
		input->CaptureMouse();
	if (!myInitialisedFlag)
		return true;
	if (locPressed(anEvent, myCloseButton))
		PrivClose();
	else if (locPressed(anEvent, mySendButton))
	{
		const char16_t* text = myInput->GetText();
		const size_t length = text ? std::char_traits<char16_t>::length(text) : 0;
		// The button's state is a frame old: the length decides.
		if (length <= MIN_TEXT_LENGTH)
			return true;
		if (QVH_Messaging* messaging = QVH_Messaging::GetInstance())
			messaging->ReportAbuse(myProfileId, text, 0);
		if (PLVORN_Client* session = PLVORN_Client::GetInstance())
			session->ShowMessage("myPlayerInfo.AbuseReported", PLVORN_Client::MESSAGE_INFORMATION);
		// Comes last because text was obtained from the input, which closing takes focus from and
		// deactivates.
		PrivClose();
	}
	return true;
}
