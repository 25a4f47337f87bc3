/*
 * Clears the render slot only when it holds the dying backdrop.
 */
#include "PL3D_Backdrop.h"

PL3D_Backdrop::~PL3D_Backdrop()
{
	if (ourRenderSlot && *ourRenderSlot == this)
		*ourRenderSlot = nullptr;
}
