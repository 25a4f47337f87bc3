// TVNVORN_Connecting: the one line of progress text ("myConnect.Connecting",
// "myConnect.RetrievingProfiles", ...) shown on the GUI "New_LoggingIn"
// while the online session waits for the service. Made once by the session
// (GetInstance while it lives); it does nothing on input. While its label
// "myText_LogIn" is not found the layout shows unchanged and SetText changes
// nothing. Main thread only.
#pragma once

#include "QG_Handler.h"

class QG_TextLabel;

class TVNVORN_Connecting : public QG_Handler
{
public:
	explicit TVNVORN_Connecting(QG_Manager* aManager);
	~TVNVORN_Connecting() override;

	static TVNVORN_Connecting* GetInstance() { return ourInstance; }

	// Finds the label until it is found; the activation is always accepted.
	bool Init();
	// One line, aText, in the colour the label's first line had (0 when it
	// had none).
	void SetText(const char16_t* aText);
	bool IsReady() const { return myReadyFlag; }

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event&) override { return true; }

private:
	bool myReadyFlag = false;
	QG_TextLabel* myLabel = nullptr;

	static TVNVORN_Connecting* ourInstance;
};
