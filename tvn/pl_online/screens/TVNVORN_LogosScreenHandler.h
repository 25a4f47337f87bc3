// TVNVORN_LogosScreenHandler: the online service's logo on the GUI
// "TvN_Logos", beside the login screen and the online main menu. The logo
// is the file named by "myVornholdLogoFile" of the session's data node; it
// is loaded at the first activation after a deactivation. A missing plate
// "myVornholdLogoPlate" or picture refuses the activation. Made by the
// session with its screens (GetInstance while it lives); it does nothing on
// input. Main thread only.
#pragma once

#include "QG_Handler.h"

class Ice;
class QG_Widget;

class TVNVORN_LogosScreenHandler : public QG_Handler
{
public:
	TVNVORN_LogosScreenHandler(QG_Manager* aManager, const Ice* aDataNode);
	~TVNVORN_LogosScreenHandler() override;

	static TVNVORN_LogosScreenHandler* GetInstance() { return ourInstance; }

	bool Activate() override;
	// Drops the picture and forgets the plate; always accepted.
	bool Deactivate() override;
	bool HandleEvent(QG_Event&) override { return true; }

private:
	const Ice* myData;
	QG_Widget* myPlate = nullptr;

	static TVNVORN_LogosScreenHandler* ourInstance;
};
