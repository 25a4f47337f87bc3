// PL_ConnectToIPHandler: "ConnectToIP", joining a host by an address, port
// and password typed by hand. Connect writes them into the play settings
// (the address cut to 15 bytes, the port read as a decimal number cut to 16
// bits, 0 for a text that is no number), opens "Connecting" and posts
// "EVENT_SET_PLAY_STATE". Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class QG_Button;
class QG_TextInput;
struct PL_FrontEndContext;

class PL_ConnectToIPHandler : public QG_Handler
{
public:
	explicit PL_ConnectToIPHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	// The port of a typed text: decimal digits after optional blanks, cut to
	// 16 bits; 0 when the text does not start with a number.
	static u16 ReadPort(const char16_t* aText);

private:
	void PrivConnect();

	const PL_FrontEndContext& myContext;
	bool myHasWidgetsFlag = false;
	QG_TextInput* myAddressInput = nullptr;
	QG_TextInput* myPortInput = nullptr;
	QG_TextInput* myPasswordInput = nullptr;
	QG_Button* myConnectButton = nullptr;
	QG_Button* myCancelButton = nullptr;
};
