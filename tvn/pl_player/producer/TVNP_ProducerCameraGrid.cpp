/*
 * Keeps two arrays of the same camera widgets: myCells in screen order, row by row with null for
 * an empty cell, and myWidgets in refresh order. Adding, removing and arranging change the cells,
 * and Position turns cell indices into screen rectangles. Schedule sorts myWidgets and spreads the
 * countdowns that the widgets carry. UpdateFrameCaches brings layout and schedule up to date
 * before it visits the widgets, and DrawCameras then draws them in that same order.
 */
#include "TVNP_ProducerCameraGrid.h"

#include "PL3D_Tweaker.h"
#include "QC_Debug.h"
#include "QG_Gui.h"
#include "QR_Console.h"
#include "TVNP_ProducerCameraWidget.h"
#include "TVNP_ProducerViewRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
	const char* const locLocalDelayName = "Producer.CameraGrid.localUpdateDelay";
	const char* const locGlobalDelayName = "Producer.CameraGrid.globalUpdateDelay";
}

TVNP_ProducerCameraGrid::TVNP_ProducerCameraGrid(s32 anId, f32 anX, f32 aY, f32 aWidth, f32 aHeight, QG_Gui* aParent)
	: QG_Widget(anId, aParent)
	, myGridWidth(s32(aWidth))
	, myGridHeight(s32(aHeight))
	, myGui(aParent)
{
	// The pictures take the pointer, not the array behind them: the producer
	// screen hands the clicks on them to the array.
	(void)Setup(nullptr, anX, aY, aWidth, aHeight, true, QC_Str<char16_t>(), QC_Str<char>());
	myCells.Init(30, 30);
	myWidgets.Init(30, 30);
	Schedule();
	// Nothing has been added yet, so this only sizes the cells. It leaves the layout unsettled and
	// the first Draw arranges again.
	Arrange();
	if (QR_Console* console = QR_Console::ourConsole)
	{
		// The console is given the addresses of two members, so the destructor has to take both
		// names out again.
		console->AddVariable(locLocalDelayName, &myLocalUpdateDelay);
		console->AddVariable(locGlobalDelayName, &myGlobalUpdateDelay);
	}
}

TVNP_ProducerCameraGrid::~TVNP_ProducerCameraGrid()
{
	for (const char* name : {locLocalDelayName, locGlobalDelayName})
	{
		if (QR_Console* console = QR_Console::ourConsole)
			console->Remove(name);
		PL3D_RemoveConsoleVariables(name);
	}
	// The widgets are the GUI's: they are not deleted here.
	myParent = nullptr;
}

QG_Gui* TVNP_ProducerCameraGrid::PrivGui()
{
	if (myGui)
		return myGui;
	return GetGui();
}

TVNP_ProducerViewRenderer& TVNP_ProducerCameraGrid::GetRenderer() const
{
	return myRenderer ? *myRenderer : TVNP_ProducerViewRenderer::GetDefault();
}

void TVNP_ProducerCameraGrid::Draw()
{
	if (!myLayoutSettledFlag)
	{
		Arrange();
		// Set after the call because Arrange ends by clearing the flag; the other way round, every
		// frame would sort and renumber the pictures.
		myLayoutSettledFlag = true;
	}
	Schedule();
	Position();
}

void TVNP_ProducerCameraGrid::AddWidget(TVNP_ProducerCameraWidget* aWidget)
{
	if (!aWidget)
		return;
	if (QG_Gui* gui = PrivGui())
		(void)gui->AddWidget(aWidget);
	myWidgets.Add(aWidget);
	// A full array is laid out again for the new count, which already includes this widget, and
	// then offers a free cell. If Layout finds no room, the widget stays in myWidgets without a
	// cell.
	if (!Place(aWidget))
	{
		Layout(std::max(myWidgets.Count(), myMinCells));
		(void)Place(aWidget);
	}
	Schedule();
	if (!myLayoutSettledFlag)
		Arrange();
}

void TVNP_ProducerCameraGrid::RemoveWidget(TVNP_ProducerCameraWidget* aWidget)
{
	if (!aWidget)
		return;
	for (TVNP_ProducerCameraWidget*& cell : myCells)
	{
		if (cell == aWidget)
			cell = nullptr;
	}
	(void)myWidgets.RemoveInOrder(aWidget);
	// Layout and Arrange compare against the pinned pointer, so it must not outlive the widget's
	// stay in the grid.
	if (myPinnedWidget == aWidget)
		myPinnedWidget = nullptr;
	// Unhooks the widget from the GUI's children as well, since the caller deletes it next.
	if (aWidget->myParent)
	{
		(void)aWidget->myParent->myChildren.RemoveInOrder(aWidget);
		aWidget->myParent = nullptr;
	}
	if (!myLayoutSettledFlag)
		Arrange();
}

TVNP_ProducerCameraWidget* TVNP_ProducerCameraGrid::FindWidget(s32 anId) const
{
	for (TVNP_ProducerCameraWidget* widget : myWidgets)
	{
		if (widget->GetId() == anId)
			return widget;
	}
	return nullptr;
}

void TVNP_ProducerCameraGrid::Pin(TVNP_ProducerCameraWidget* aWidget)
{
	// Moves nothing by itself: the last cell is taken at the next Arrange or when the array grows.
	myPinnedWidget = aWidget;
}

// Tries every column count and keeps the one whose pictures cover the most area. For 5 cells on a
// 1024 x 768 grid, 2 columns by 3 rows give pictures of about 335 x 251 and 3 by 2 about 336 x
// 252, so 3 columns win.
void TVNP_ProducerCameraGrid::Layout(s32 aCellCount)
{
	const s32 count = std::max(aCellCount, 1);
	const f32 gap = myGap;
	// Position puts a gap before every column and row. One is taken off here and the others in the
	// loop, so a full row can reach the right edge with no gap after it.
	const f32 width = f32(myGridWidth) - std::floor(gap);
	const f32 height = f32(myGridHeight) - std::floor(gap);
	const f32 aspect = myCellAspectWidth / myCellAspectHeight;
	f32 bestWaste = std::numeric_limits<f32>::infinity();
	s32 bestColumns = 0, bestRows = 0;
	f32 bestWidth = 0.0f, bestHeight = 0.0f;
	for (s32 c = 1; c <= count; ++c)
	{
		// Division rounded up: 5 cells in 3 columns need (5 + 2) / 3 = 2 rows.
		const s32 r = (count + c - 1) / c;
		f32 w = (width - f32(c - 1) * gap) / f32(c);
		f32 h = (height - f32(r - 1) * gap) / f32(r);
		// A column count whose cells come out empty (more gaps than room)
		// cannot hold the pictures.
		if (!(w > 0.0f) || !(h > 0.0f))
			continue;
		// Shortens the side that is too long for the aspect: a slot of 336 x 379 becomes 336 x
		// 252.
		if (aspect > w / h)
			h = w / aspect;
		else
			w = h * aspect;
		const f32 waste = width * height - f32(r) * h * f32(c) * w;
		// On equal waste the later, larger column count wins.
		if (waste <= bestWaste)
		{
			bestWaste = waste;
			bestColumns = c;
			bestRows = r;
			bestWidth = w;
			bestHeight = h;
		}
	}
	if (bestColumns == 0)
	{
		QC_ERROR("The camera grid of %d x %d has no room for %d cells", myGridWidth, myGridHeight, count);
		return;
	}
	myCellWidth = bestWidth;
	myCellHeight = bestHeight;
	// The same shape keeps every widget where it is; only the cell size may have changed.
	if (bestColumns == myColumns && bestRows == myRows)
		return;

	QC_GrowingArray<TVNP_ProducerCameraWidget*> cells;
	cells.Init(std::max(30, bestColumns * bestRows), 30);
	(void)cells.SetSize(bestColumns * bestRows);
	for (TVNP_ProducerCameraWidget*& cell : cells)
		cell = nullptr;
	// Old columns or rows may no longer exist, so the widgets are packed in cell order. They keep
	// their old numbers until the next Draw arranges them.
	if (bestColumns < myColumns || bestRows < myRows)
	{
		s32 next = 0;
		for (TVNP_ProducerCameraWidget* widget : myCells)
		{
			if (widget && next < cells.Count())
				cells[next++] = widget;
		}
		myLayoutSettledFlag = false;
	}
	else
	{
		const s32 last = bestColumns * bestRows - 1;
		for (s32 i = 0; i < myCells.Count(); ++i)
		{
			TVNP_ProducerCameraWidget* widget = myCells[i];
			if (!widget)
				continue;
			// Keeps column and row while the row length changes: from 2 to 3 columns, index 3
			// (column 1, row 1) becomes 1 + 1 * 3 = 4. At least one side has grown here, so no old
			// cell maps to the new last corner and the pinned widget overwrites nobody.
			const s32 index = widget == myPinnedWidget ? last : (i % myColumns) + (i / myColumns) * bestColumns;
			cells[index] = widget;
			if (index != i)
				widget->SetNumber(index + 1);
		}
	}
	myCells = std::move(cells);
	myColumns = bestColumns;
	myRows = bestRows;
}

void TVNP_ProducerCameraGrid::Arrange()
{
	Layout(std::max(myWidgets.Count(), myMinCells));
	std::vector<TVNP_ProducerCameraWidget*> widgets;
	for (TVNP_ProducerCameraWidget* widget : myCells)
	{
		if (widget && widget != myPinnedWidget)
			widgets.push_back(widget);
	}
	// Stable, so pictures with equal keys keep their present order.
	std::stable_sort(widgets.begin(), widgets.end(),
		[](const TVNP_ProducerCameraWidget* a, const TVNP_ProducerCameraWidget* b) { return a->mySortKey < b->mySortKey; });
	// A pinned widget that the cells did not hold yet still takes the last.
	const bool pinnedFlag = myPinnedWidget && std::find(myWidgets.begin(), myWidgets.end(), myPinnedWidget) != myWidgets.end();
	for (s32 i = 0; i < myCells.Count(); ++i)
		myCells[i] = size_t(i) < widgets.size() ? widgets[size_t(i)] : nullptr;
	if (pinnedFlag && myCells.Count() > 0)
	{
		const s32 last = myCells.Count() - 1;
		if (myCells[last])
		{
			// Every cell is full: the pictures move up by one.
			for (s32 i = 0; i < last; ++i)
				myCells[i] = myCells[i + 1];
		}
		myCells[last] = myPinnedWidget;
	}
	for (s32 i = 0; i < myCells.Count(); ++i)
	{
		if (myCells[i])
			myCells[i]->SetNumber(i + 1);
	}
	Position();
	myLayoutSettledFlag = false;
}

// Takes the first empty cell in reading order; false means the array is full and nothing was
// changed.
bool TVNP_ProducerCameraGrid::Place(TVNP_ProducerCameraWidget* aWidget)
{
	for (s32 i = 0; i < myCells.Count(); ++i)
	{
		if (!myCells[i])
		{
			myCells[i] = aWidget;
			aWidget->SetNumber(i + 1);
			Position();
			return true;
		}
	}
	return false;
}

void TVNP_ProducerCameraGrid::Position()
{
	// No layout has succeeded yet, and the column count is a divisor below.
	if (myColumns <= 0)
		return;
	for (s32 i = 0; i < myCells.Count(); ++i)
	{
		TVNP_ProducerCameraWidget* widget = myCells[i];
		if (!widget)
			continue;
		const s32 k = i % myColumns;
		const s32 j = i / myColumns;
		const f32 x = myGap * f32(k + 1) + myCellWidth * f32(k);
		const f32 y = myGap * f32(j + 1) + myCellHeight * f32(j);
		// GUI units become screen fractions: column 1 with cells 336 wide starts at 5 * 2 + 336 =
		// 346, which is 346 / 1024 = 0.338.
		widget->SetPositionRaw(x / 1024.0f, y / 768.0f);
		widget->SetSizeRaw(myCellWidth / 1024.0f, myCellHeight / 768.0f);
	}
}

void TVNP_ProducerCameraGrid::Schedule()
{
	const s32 n = myWidgets.Count();
	// With no widget there is nothing to share the period among.
	if (n == 0)
		return;
	// A widget that must render soon (dirty) is due now: it goes first and
	// the others follow a step apart, so a frame renders one picture.
	for (TVNP_ProducerCameraWidget* widget : myWidgets)
	{
		if (widget->myDirtyFlag)
			widget->myRefreshCountdown = std::min(widget->myRefreshCountdown, 0);
	}
	// Reorders myWidgets itself, which is what sets the order of the cache updates and of the
	// drawing.
	std::stable_sort(myWidgets.begin(), myWidgets.end(), [](const TVNP_ProducerCameraWidget* a, const TVNP_ProducerCameraWidget* b) {
		if (a->myDirtyFlag != b->myDirtyFlag)
			return a->myDirtyFlag;
		return a->myRefreshCountdown < b->myRefreshCountdown;
	});
	const s32 local = std::max(myLocalUpdateDelay, 1);
	const s32 global = std::max(myGlobalUpdateDelay, 1);
	// Three widgets with delays 1 and 10 get period max(3, 10) = 10 and step 3, so countdowns 0,
	// 0, 0 become 0, 3, 6. The period is at least n, so the step is never 0.
	const s32 period = std::max(local * n, global);
	const s32 step = period / n;
	bool firstFlag = true;
	s32 previous = 0;
	for (TVNP_ProducerCameraWidget* widget : myWidgets)
	{
		widget->myRefreshPeriod = period;
		// Countdowns are only pushed later, never pulled forward; a widget already far enough
		// behind its predecessor keeps its own.
		if (!firstFlag)
			widget->myRefreshCountdown = std::max(widget->myRefreshCountdown, previous + step);
		previous = widget->myRefreshCountdown;
		firstFlag = false;
	}
}

void TVNP_ProducerCameraGrid::UpdateFrameCaches()
{
	Draw();
	TVNP_ProducerViewRenderer& renderer = GetRenderer();
	for (TVNP_ProducerCameraWidget* widget : myWidgets)
		widget->UpdateFrameCache(renderer);
}

void TVNP_ProducerCameraGrid::DrawCameras()
{
	TVNP_ProducerViewRenderer& renderer = GetRenderer();
	renderer.BeginCameraDrawing();
	for (TVNP_ProducerCameraWidget* widget : myWidgets)
	{
		const f32 rect[4] = {widget->myX, widget->myY, widget->myWidth, widget->myHeight};
		widget->DrawFrame(rect, renderer);
		widget->DrawLabels();
		// Only a widget that has a focus point gets the corner button.
		QC_Vector3f focus;
		if (widget->GetFocusPoint(focus))
			widget->DrawFocusButton();
	}
	renderer.EndCameraDrawing();
}
