#pragma once
// The tween facility in one include: eases, handles, starting tweens, awaiting them in routines.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WaitTween.h"
