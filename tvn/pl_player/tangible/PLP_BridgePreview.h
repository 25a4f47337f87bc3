// PLP_BridgePreview: the bridge a bridge layer would lay between two points,
// shown while the player looks for a place for it: the bridge layer's ghost
// bridge from the start to the end (PLP_BridgeLayer::ShowGhostBridge). The
// bridge layer's data give the bridge's length, the approach offset and the
// largest slope. Kept by the in-world interface; main thread only.
#pragma once

#include "QC_Types.h"
#include "QC_Vector3.h"

class PLP_BridgeLayer;

class PLP_BridgePreview
{
public:
	// Shows the bridge of aLayer from aStart to anEnd.
	void Show(PLP_BridgeLayer& aLayer, const QC_Vector3f& aStart, const QC_Vector3f& anEnd);
	// The layer shown last is gone or no bridge is shown any more.
	void Hide() { myShownFlag = false; }

	bool IsShown() const { return myShownFlag; }
	const QC_Vector3f& GetStart() const { return myStart; }
	const QC_Vector3f& GetEnd() const { return myEnd; }

private:
	QC_Vector3f myStart;
	QC_Vector3f myEnd;
	bool myShownFlag = false;
};
