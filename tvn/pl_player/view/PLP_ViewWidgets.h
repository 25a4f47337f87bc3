// The player view's own GUI widget kinds, registered with a GUI factory
// beside the default kinds: "PLP_MiniMap" (PLP_MiniMap) and
// "PLP_DominationBar" (PLP_DominationBar). The program's factory and the
// view's tests over the in-game GUI files register them.
#pragma once

class QG_Factory;

void PLP_RegisterViewWidgets(QG_Factory& aFactory);
