#include "QR_RenderFactory.h"

#include "QC_Debug.h"
#include "QR_Expression.h"
#include "QR_Mesh.h"
#include "QR_RenderD3D.h"
#include "QR_Surface.h"
#include "QR_Texture.h"

namespace
{
	// The reloads a new device renderer runs after Open; false at the first
	// failure.
	bool PrivLoadDeviceResources(QR_RenderD3D* aRender, const QR_AdapterRequest* aRequest)
	{
		if (!aRender->Open(aRequest))
			return false;
		QR_Mesh::ReleaseAll();
		if (!QR_Mesh::ReloadAll())
			return false;
		QR_Texture::ReleaseAll();
		if (!QR_Texture::ReloadAll())
			return false;
		return QR_Surface::ReloadAll();
	}
}

bool QR_RenderFactory::CreateRenderer(const QR_AdapterRequest* aRequest, s32 aType)
{
	const s32 type = (aType == QR_RENDERER_D3D10 || aType == QR_RENDERER_D3D9) ? aType : QR_RENDERER_NO_DEVICE;
	if (QR_Render::ourRenderer)
		return false;
	if (!ourConstructors[type])
	{
		QC_ERROR("No renderer of type %d in this build", type);
		return false;
	}
	if (type == QR_RENDERER_D3D10)
		ourDirect3D10ActiveFlag = true;
	QR_Render* render = ourConstructors[type]();
	if (!render)
		return false;
	QR_Render::ourRenderer = render;
	// The models' expression trees read the shared registers and variables
	// of the process-wide context; the renderer's destruction frees it.
	(void)QR_ExpContext::Create();
	QR_Render::EnterDeviceLock();
	bool resultFlag = true;
	if (type != QR_RENDERER_NO_DEVICE)
		resultFlag = PrivLoadDeviceResources(static_cast<QR_RenderD3D*>(render), aRequest);
	else if (ourNoDeviceOpen)
		resultFlag = ourNoDeviceOpen(render, aRequest);
	QR_Render::LeaveDeviceLock();
	return resultFlag;
}

bool QR_RenderFactory::IsDirect3D10Supported()
{
	return ourDirect3D10Probe && ourDirect3D10Probe();
}
