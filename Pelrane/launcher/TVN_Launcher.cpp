#include "TVN_Launcher.h"

TVN_LauncherButton* TVN_Launcher::AddButton(std::unique_ptr<TVN_LauncherButton> aButton)
{
	myButtons.push_back(std::move(aButton));
	return myButtons.back().get();
}

TVN_LauncherButton* TVN_Launcher::FindButtonById(s32 anId) const
{
	for (const std::unique_ptr<TVN_LauncherButton>& button : myButtons)
		if (button->myId == anId)
			return button.get();
	return nullptr;
}

TVN_LauncherButton* TVN_Launcher::FindButtonByWindow(u32 aWidget) const
{
	if (aWidget == 0)
		return nullptr;
	for (const std::unique_ptr<TVN_LauncherButton>& button : myButtons)
		if (button->myWidget == aWidget)
			return button.get();
	return nullptr;
}

bool TVN_Launcher::AcceptsCommandFrom(u32 aWidget) const
{
	const TVN_LauncherButton* button = FindButtonByWindow(aWidget);
	return !button || button->IsActive();
}
