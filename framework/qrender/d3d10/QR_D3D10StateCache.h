// QR_D3D10StateCache: the state objects of the GL back end. A state object
// is an immutable copy of one rasterizer, blend or depth-stencil
// description; the cache hands out one object per distinct description,
// made at its first request, so that the draws' commit can tell by the
// object whether GL already holds that state (and sends nothing then).
//
// Lookup compares the whole description (every byte: the descriptions
// define all of theirs), so two descriptions share an object only when they
// are equal. The cache owns the objects; the pointers it hands out stay
// valid until ReleaseAll. Threads: the render thread, under the device lock.
#pragma once

#include "QR_D3D10States.h"

#include <map>
#include <memory>
#include <string>

struct QR_D3D10RasterizerState
{
	QR_D3D10RasterizerDesc myDesc;
};
struct QR_D3D10BlendState
{
	QR_D3D10BlendDesc myDesc;
};
struct QR_D3D10DepthStencilState
{
	QR_D3D10DepthStencilDesc myDesc;
};

class QR_D3D10StateCache
{
public:
	const QR_D3D10RasterizerState* GetRasterizerState(const QR_D3D10RasterizerDesc& aDesc);
	const QR_D3D10BlendState* GetBlendState(const QR_D3D10BlendDesc& aDesc);
	const QR_D3D10DepthStencilState* GetDepthStencilState(const QR_D3D10DepthStencilDesc& aDesc);
	// Forgets every object (the device's release); later requests make new ones.
	void ReleaseAll();
	// Objects in the cache, of the three kinds together.
	size_t GetCount() const { return myRasterizerStates.size() + myBlendStates.size() + myDepthStencilStates.size(); }

private:
	// Keyed by the description's bytes.
	std::map<std::string, std::unique_ptr<QR_D3D10RasterizerState>> myRasterizerStates;
	std::map<std::string, std::unique_ptr<QR_D3D10BlendState>> myBlendStates;
	std::map<std::string, std::unique_ptr<QR_D3D10DepthStencilState>> myDepthStencilStates;
};
