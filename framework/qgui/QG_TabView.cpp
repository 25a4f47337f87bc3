/*
 * Switches between pages so that choosing one hides the others. The tab view stores the current
 * index, but tells which button is selected by its up prefab, so the two prefabs must differ.
 * Pages and buttons are paired by index, which is why AddTab appends to both arrays together.
 */
#include "QG_TabView.h"

#include "QG_Button.h"
#include "QG_Handler.h"
#include "QG_Manager.h"
#include "QG_Widget.h"

QG_TabView::Compound::Compound()
{
	(void)myWidgets.Init(8, 8);
}

void QG_TabView::Compound::Show()
{
	for (s32 i = 0; i < myWidgets.Count(); ++i)
		myWidgets[i]->SetState(QG_Widget::STATE_NORMAL);
}

void QG_TabView::Compound::Hide()
{
	for (s32 i = 0; i < myWidgets.Count(); ++i)
		myWidgets[i]->SetState(QG_Widget::STATE_HIDDEN);
}

void QG_TabView::DeactivatableScreen::Show()
{
	(void)myManager->ActivateGui(myHandler->GetGuiId(), 0);
}

void QG_TabView::DeactivatableScreen::Hide()
{
	const s32 guiId = myHandler->GetGuiId();
	// The focus is dropped before the GUI is deactivated, while the test against its id can still
	// be made.
	if (myManager->myFocusWidget && myManager->myFocusWidget->IsInGui(guiId))
		myManager->myFocusWidget = nullptr;
	(void)myManager->DeactivateGuiInternal(guiId, true);
}

QG_TabView::QG_TabView()
{
	(void)myTabs.Init(4, 4);
	(void)myButtons.Init(4, 4);
}

QG_TabView::~QG_TabView()
{
	for (s32 i = myTabs.Count() - 1; i >= 0; --i)
		delete myTabs[i];
}

void QG_TabView::AddTab(QG_ITab* aPage, QG_Button* aButton, s32 aSelectedPrefab, s32 anUnselectedPrefab)
{
	mySelectedPrefab = aSelectedPrefab;
	myUnselectedPrefab = anUnselectedPrefab;
	aButton->myUpPrefab = anUnselectedPrefab;
	(void)myButtons.Add(aButton);
	(void)myTabs.Add(aPage);
}

void QG_TabView::Show()
{
	for (s32 i = 0; i < myTabs.Count(); ++i)
	{
		myButtons[i]->myUpPrefab = myUnselectedPrefab;
		myTabs[i]->Hide();
	}
	// With no tabs, or an index out of range, everything stays hidden.
	if (myCurrentTab < 0 || myCurrentTab >= myTabs.Count())
		return;
	myButtons[myCurrentTab]->SetState(QG_Widget::STATE_NORMAL);
	myButtons[myCurrentTab]->myUpPrefab = mySelectedPrefab;
	myTabs[myCurrentTab]->Show();
}

void QG_TabView::Hide()
{
	for (s32 i = 0; i < myTabs.Count(); ++i)
	{
		myTabs[i]->Hide();
		myButtons[i]->myUpPrefab = myUnselectedPrefab;
	}
}

bool QG_TabView::OnTabButton(QG_Widget* aWidget)
{
	for (s32 i = 0; i < myButtons.Count(); ++i)
	{
		// A click on the button already selected does not match here and goes on to the pages, as
		// an unknown widget does.
		if (myButtons[i] != aWidget || myButtons[i]->myUpPrefab != myUnselectedPrefab)
			continue;
		for (s32 other = 0; other < myTabs.Count(); ++other)
		{
			myButtons[other]->myUpPrefab = myUnselectedPrefab;
			if (other != i)
				myTabs[other]->Hide();
		}
		myCurrentTab = i;
		myTabs[i]->Show();
		myButtons[i]->myUpPrefab = mySelectedPrefab;
		return true;
	}
	// Pages are asked in order, hidden ones included, until one takes the widget.
	for (s32 i = 0; i < myTabs.Count(); ++i)
		if (myTabs[i]->OnTabButton(aWidget))
			return true;
	return false;
}
