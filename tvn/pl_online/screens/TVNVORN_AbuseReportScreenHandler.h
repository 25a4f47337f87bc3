// TVNVORN_AbuseReportScreenHandler: the abuse report of one profile (GUI
// "VornholdAbuseReport"), opened by the profile context menu's report
// command. The user describes the problem (16 to 128 characters) and sends
// it to the service (message 113, QVH_Messaging::ReportAbuse); the service
// is told the reporter asks for no kick (0): the session keeps no kick
// right of the account, so the kick box and its label stay hidden.
//
// The label "myInstantMessageWindowLabel" is a template whose
// "__PROFILENAME__" becomes the reported profile's name. One instance, made
// by the session (GetInstance while it lives). Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>

class QG_Button;
class QG_CheckBox;
class QG_TextInput;
class QG_TextLabel;

class TVNVORN_AbuseReportScreenHandler : public QG_Handler
{
public:
	static constexpr s32 MAX_TEXT_LENGTH = 128;
	// A report must be longer than this.
	static constexpr size_t MIN_TEXT_LENGTH = 15;

	explicit TVNVORN_AbuseReportScreenHandler(QG_Manager* aManager);
	~TVNVORN_AbuseReportScreenHandler() override;

	static TVNVORN_AbuseReportScreenHandler* GetInstance() { return ourInstance; }

	// Activates the dialog and sets it up for aProfileId.
	void Open(u32 aProfileId);
	void SetProfile(u32 aProfileId);
	u32 GetProfileId() const { return myProfileId; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

private:
	bool PrivInit();
	void PrivClose();

	u32 myProfileId = 0;
	QG_TextLabel* myLabel = nullptr;
	QG_TextLabel* myKickLabel = nullptr;
	QG_CheckBox* myKickBox = nullptr;
	QG_TextInput* myInput = nullptr;
	QG_Button* mySendButton = nullptr;
	QG_Button* myCloseButton = nullptr;
	bool myInitialisedFlag = false;

	static std::u16string ourTemplate;
	static TVNVORN_AbuseReportScreenHandler* ourInstance;
};
