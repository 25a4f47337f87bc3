// TVNP_ProducerCameraGrid: a widget that lays camera widgets out as a regular
// array of equal cells of a fixed aspect (4:3) with a gap between them,
// chooses the column count that wastes the least area, keeps each widget in
// its cell when the array grows, and staggers the refreshes of the widgets'
// frame caches so that only a few render in any frame.
//
// Layout: the array is laid out for max(widgets, myMinCells) cells; Arrange
// sorts the pictures by sort key and numbers them by cell (from 1), a pinned
// widget always last. The grid's Draw (called every frame by the GUI) keeps
// the layout up to date: it arranges once and then marks the layout settled;
// while settled an added widget takes a free cell (a full array grows and
// keeps every widget's column and row) and a removed one leaves its cell
// empty. A layout that loses columns or rows compacts and unsettles.
//
// Schedule: with n widgets the period is P = max(local delay x n, global
// delay) frames and the step P div n; the widgets, dirty first and then by
// countdown, get countdowns at least a step apart. Delays below 1 count as 1;
// with no widget nothing is scheduled.
//
// The widgets are children of the GUI that owns the grid (the grid's root);
// the grid does not own them. Sizes in GUI units (a 1024 x 768 screen).
// Main thread only.
#pragma once

#include "QC_GrowingArray.h"
#include "QC_Types.h"
#include "QG_Widget.h"
#include "TVNP_ProducerCameraLinks.h"

class TVNP_ProducerCameraWidget;
class TVNP_ProducerViewRenderer;

class TVNP_ProducerCameraGrid : public QG_Widget
{
public:
	// The grid over x, y, width, height (GUI units) as a child of aParent's
	// GUI (the caller adds it to the GUI's widgets); the two update delays
	// are registered as "Producer.CameraGrid.localUpdateDelay" and
	// "Producer.CameraGrid.globalUpdateDelay".
	TVNP_ProducerCameraGrid(s32 anId, f32 anX, f32 aY, f32 aWidth, f32 aHeight, QG_Gui* aParent);
	~TVNP_ProducerCameraGrid() override;

	// Keeps the layout up to date; draws nothing.
	void Draw() override;

	void AddWidget(TVNP_ProducerCameraWidget* aWidget);
	// The caller deletes the widget.
	void RemoveWidget(TVNP_ProducerCameraWidget* aWidget);
	TVNP_ProducerCameraWidget* FindWidget(s32 anId) const;
	// The widget always takes the last cell (null: none).
	void Pin(TVNP_ProducerCameraWidget* aWidget);

	void Arrange();
	void Layout(s32 aCellCount);
	bool Place(TVNP_ProducerCameraWidget* aWidget);
	void Position();
	void Schedule();

	// The renderer's pass while the producer GUI is shown: the layout (the
	// virtual Draw), then every widget's frame cache in refresh order.
	void UpdateFrameCaches();
	// Every widget's picture, labels and corner button, in refresh order.
	void DrawCameras();

	// The frame caches' renderer (null: the default one).
	void SetRenderer(TVNP_ProducerViewRenderer* aRenderer) { myRenderer = aRenderer; }
	TVNP_ProducerViewRenderer& GetRenderer() const;
	const TVNP_ProducerCameraLinks& GetLinks() const { return myLinks; }
	TVNP_ProducerCameraLinks& GetLinks() { return myLinks; }

	void SetMinCells(s32 aCount) { myMinCells = aCount; }
	s32 GetColumns() const { return myColumns; }
	s32 GetRows() const { return myRows; }
	f32 GetCellWidth() const { return myCellWidth; }
	f32 GetCellHeight() const { return myCellHeight; }
	bool IsLayoutSettled() const { return myLayoutSettledFlag; }
	const QC_GrowingArray<TVNP_ProducerCameraWidget*>& GetCells() const { return myCells; }
	const QC_GrowingArray<TVNP_ProducerCameraWidget*>& GetWidgets() const { return myWidgets; }
	s32 GetWidgetCount() const { return myWidgets.Count(); }

	s32 myLocalUpdateDelay = 1;
	s32 myGlobalUpdateDelay = 10;

protected:
	// The GUI the grid belongs to (its root), or null.
	QG_Gui* PrivGui();

	QC_GrowingArray<TVNP_ProducerCameraWidget*> myCells;
	QC_GrowingArray<TVNP_ProducerCameraWidget*> myWidgets;
	TVNP_ProducerCameraWidget* myPinnedWidget = nullptr;
	s32 myGridWidth;
	s32 myGridHeight;
	f32 myCellAspectWidth = 160.0f;
	f32 myCellAspectHeight = 120.0f;
	f32 myGap = 5.0f;
	s32 myMinCells = 1;
	s32 myColumns = 0;
	s32 myRows = 0;
	f32 myCellWidth = 0.0f;
	f32 myCellHeight = 0.0f;
	bool myLayoutSettledFlag = false;
	TVNP_ProducerViewRenderer* myRenderer = nullptr;
	TVNP_ProducerCameraLinks myLinks;
	QG_Gui* myGui;
};
