// QG_TabView: a row of buttons made into tabs. Each tab button selects one
// page and hides the others; the selected tab's button shows the selected
// prefab, the others the unselected one. A screen handler owns the tab view,
// fills it with pages and buttons, shows and hides it with its screen and
// hands it the widget of every click (OnTabButton). The current tab survives
// Hide and Show, so a screen reopens on the tab last selected.
//
// A page (QG_ITab) is a set of widgets of one GUI (Compound), a screen that
// hides itself inside another (HideableScreen), a whole GUI activated and
// deactivated (DeactivatableScreen), or another tab view.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"

class QG_Button;
class QG_Handler;
class QG_Manager;
class QG_Widget;

// A screen that can hide itself inside another screen.
class QG_IHideableScreen
{
public:
	virtual ~QG_IHideableScreen() {}
	virtual void Hide(bool aHideFlag) = 0;
};

// One page of a tab view.
class QG_ITab
{
public:
	virtual void Show() = 0;
	virtual void Hide() = 0;
	virtual s32 GetTabValue() = 0;
	// True when the page took the clicked widget.
	virtual bool OnTabButton(QG_Widget* aWidget) = 0;
	virtual ~QG_ITab() {}
};

class QG_TabView : public QG_ITab
{
public:
	// Widgets of one GUI (not owned), shown normal and hidden by state.
	class Compound : public QG_ITab
	{
	public:
		Compound();
		void AddWidget(QG_Widget* aWidget) { (void)myWidgets.Add(aWidget); }
		void Show() override;
		void Hide() override;
		s32 GetTabValue() override { return myValue; }
		bool OnTabButton(QG_Widget*) override { return false; }

		QC_GrowingArray<QG_Widget*> myWidgets;
		s32 myValue = 0;
	};

	class HideableScreen : public QG_ITab
	{
	public:
		explicit HideableScreen(QG_IHideableScreen* aScreen) : myScreen(aScreen) {}
		void Show() override { myScreen->Hide(false); }
		void Hide() override { myScreen->Hide(true); }
		s32 GetTabValue() override { return myValue; }
		bool OnTabButton(QG_Widget*) override { return false; }

		s32 myValue = 0;
		QG_IHideableScreen* myScreen; // not owned
	};

	// The handler's GUI, activated and deactivated through the manager.
	class DeactivatableScreen : public QG_ITab
	{
	public:
		DeactivatableScreen(QG_Manager* aManager, QG_Handler* aHandler) : myManager(aManager), myHandler(aHandler) {}
		void Show() override;
		// Clears the keyboard focus when it lies in the GUI, then asks the
		// handler to let the GUI go.
		void Hide() override;
		s32 GetTabValue() override { return myValue; }
		bool OnTabButton(QG_Widget*) override { return false; }

		QG_Manager* myManager;
		s32 myValue = 0;
		QG_Handler* myHandler; // not owned
	};

	QG_TabView();
	// Deletes the pages, the last first.
	~QG_TabView() override;
	QG_TabView(const QG_TabView&) = delete;
	QG_TabView& operator=(const QG_TabView&) = delete;

	// Takes the page; the button stays its GUI's. The prefabs given last
	// count for every tab.
	void AddTab(QG_ITab* aPage, QG_Button* aButton, s32 aSelectedPrefab, s32 anUnselectedPrefab);
	// Hides every page, then shows the current one with its button selected.
	void Show() override;
	void Hide() override;
	s32 GetTabValue() override { return 0; }
	// A tab button that is not selected selects its page; anything else is
	// offered to the pages (nested tab views).
	bool OnTabButton(QG_Widget* aWidget) override;

	QC_GrowingArray<QG_ITab*> myTabs; // owned
	s32 myCurrentTab = 0;
	QC_GrowingArray<QG_Button*> myButtons; // not owned
	s32 mySelectedPrefab = 0;
	s32 myUnselectedPrefab = 0;
};
