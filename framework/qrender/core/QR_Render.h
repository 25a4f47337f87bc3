// QR_Render: the renderer interface every drawing part of the program talks
// to, reached through the one global renderer.
//
// Locks: two process-wide re-entrant locks serialise the renderer. The device
// lock guards every use of the graphics device, the buffer lists and the
// renderer's own lists; the resource lock guards the lists of loaded
// resources (vertex shaders, surfaces, textures, meshes, model templates).
// A thread that needs both enters the device lock first. Each thread counts
// its own depth, so the lock itself is entered once per outermost enter.
// Any thread may call them; a leave without its enter is the caller's fault.
#pragma once

class QR_Render
{
public:
	static void EnterDeviceLock();
	static void LeaveDeviceLock();
	static void EnterResourceLock();
	static void LeaveResourceLock();
};
