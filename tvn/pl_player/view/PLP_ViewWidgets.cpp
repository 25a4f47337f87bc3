/*
 * Registers two widget classes with the caller's GUI factory, each under its class name.
 */
#include "PLP_ViewWidgets.h"

#include "PLP_DominationBar.h"
#include "PLP_MiniMap.h"

#include "QG_Factory.h"

void PLP_RegisterViewWidgets(QG_Factory& aFactory)
{
	aFactory.RegisterKind<PLP_MiniMap>("PLP_MiniMap");
	aFactory.RegisterKind<PLP_DominationBar>("PLP_DominationBar");
}
