// PL_DisconnectedHandler: the screen "Disconnected" after a lost
// connection: OK deletes the replay recorded last unless "save replay" was
// pressed first. Its labels keep the texts of the GUI file.
#pragma once

#include "PL_FrontEndContext.h"
#include "QG_Handler.h"

class QG_Button;
class QG_TextLabel;

class PL_DisconnectedHandler : public QG_Handler
{
public:
	explicit PL_DisconnectedHandler(const PL_FrontEndContext& aContext);

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;

private:
	PL_FrontEndContext myContext;
	QG_TextLabel* myDisconnectedLabel = nullptr;
	QG_TextLabel* myReasonLabel = nullptr;
	QG_Button* myOkButton = nullptr;
	QG_Button* mySaveReplayButton = nullptr;
	bool mySaveReplayFlag = false;
};
