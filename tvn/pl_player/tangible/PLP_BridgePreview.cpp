/*
 * Remembers the two end points and hands drawing to the layer's ghost bridge.
 */
#include "PLP_BridgePreview.h"

#include "PLP_BridgeLayer.h"

void PLP_BridgePreview::Show(PLP_BridgeLayer& aLayer, const QC_Vector3f& aStart, const QC_Vector3f& anEnd)
{
	myStart = aStart;
	myEnd = anEnd;
	myShownFlag = true;
	aLayer.ShowGhostBridge(aStart, anEnd);
}
