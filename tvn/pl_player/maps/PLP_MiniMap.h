// PLP_MiniMap: the GUI widget ("PLP_MiniMap" in GUI files) in which the
// minimap is drawn. It owns the minimap picture (PL3D_Minimap: terrain
// picture, blips, icons, view cone) and keeps its screen rectangle on the
// widget's rectangle. Drawing makes the minimap the renderer's current one
// and queues the widget with the GUI drawer, which draws it at its flush.
// The minimap screen loads it and fills its lists each frame.
//
// Main thread only, under the GUI lock.
#pragma once

#include "PL3D_Minimap.h"
#include "QG_CustomDraw.h"

struct QG_WidgetDefinition;

class PLP_MiniMap : public QG_CustomDraw
{
public:
	PLP_MiniMap(s32 anId, QG_Gui* aGui);
	~PLP_MiniMap() override;

	// The base widget's set-up; false (logged) when it fails.
	bool Setup(const QG_WidgetDefinition& aDefinition);
	// Loads the minimap with the GUI drawer (aData: the minimap data naming
	// its surfaces, aMapPicture: the map's picture, aSettings: the owning
	// screen's data); on success its rectangle becomes the widget's.
	bool Load(const Ice* aData, const char* aMapPicture, const Ice* aSettings);

	// Position changes keep the minimap on the widget.
	bool Reload(const QG_WidgetDefinition& aDefinition) override;
	void UpdateLayout() override;
	// With the renderer owner: the current minimap, queued with the drawer.
	void Draw() override;
	// At the drawer's flush: the minimap's picture.
	void DrawCustom(bool aCustomFlag) override;

	PL3D_Minimap& GetMinimap() { return myMinimap; }

	// The widget's byte flag (0 at construction; nothing of the widget reads
	// it).
	u8 myFlag = 0;

private:
	void PrivPlaceMinimap();

	PL3D_Minimap myMinimap;
};
