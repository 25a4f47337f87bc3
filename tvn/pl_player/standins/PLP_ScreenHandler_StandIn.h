// PLP_ScreenHandler_StandIn: one in-game screen handler (the combat screen,
// the order palette, the minimap, the menus, the producer screens, ...)
// until the HUD and menu screens exist. It is registered with the GUI
// manager for its GUI like the screen it stands for, keeps its class name,
// accepts every activation and deactivation and handles no event. Main
// thread only.
#pragma once

#include "QG_Handler.h"

#include <string>

class PLP_ScreenHandler_StandIn : public QG_Handler
{
public:
	PLP_ScreenHandler_StandIn(QG_Manager* aManager, const char* aClassName, const char* aGuiName)
		: QG_Handler(aManager, aGuiName)
		, myClassName(aClassName)
	{
	}
	bool Activate() override { return true; }
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }

	const std::string& GetClassName() const { return myClassName; }

private:
	std::string myClassName;
};
