/*
 * Registers the base component type; it has nothing of its own to bind.
 */
#include "game/shell/BehaviorWrapper.h"

RR_REGISTER(BehaviorWrapper)

void BehaviorWrapper::Bind(engine::ClassBinder<BehaviorWrapper>&) {}
