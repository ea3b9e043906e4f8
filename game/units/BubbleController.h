#pragma once
#include <array>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/frame/GameTypes.h"
#include "game/frame/IDamageGuard.h"
#include "game/frame/IDamageable.h"
#include "game/frame/Subscriptions.h"
#include "game/units/MergeSearch.h"

namespace engine {
class TextLabel;
class SpriteRenderer;
class ParticleEffect;
class TrailRenderer;
class Rigidbody2D;
class Collider2D;
enum class SpriteMaterial;
}  // namespace engine

namespace game {

class BubbleHolder;
class WeaponController;

// A unit of either side: its stats and levels, damage, death (pop or fall) and reward, its shot
// into the grid, the slide into a holder, the advance towards the wall and the merge of three.
class BubbleController : public engine::Component, public IDamageable {
public:
    BubbleType bubbleType = BubbleType::Money;
    float maxHitPoints = 0.0f;
    float currentHitPoints = 0.0f;
    engine::TextLabel* healthText = nullptr;
    engine::Collider2D* bubbleCollider = nullptr;
    engine::Rigidbody2D* rb = nullptr;
    float shootingForce = 0.0f;
    bool isShot = false;
    WeaponController* weapon = nullptr;
    engine::Node* target = nullptr;
    bool isPlayer = false;
    engine::Node* modelHolder = nullptr;
    engine::Entity* flashObject = nullptr;
    engine::Entity* greyScaleObject = nullptr;
    engine::TrailRenderer* trailRenderer = nullptr;
    engine::ParticleEffect* popEffect = nullptr;
    int amount = 0;
    engine::TextLabel* moneyText = nullptr;
    bool canDie = true;
    IDamageGuard* damageGuard = nullptr;  // set by a guard on the unit (armour); none by default

    // Level & Upgrades
    int level = 1;
    int oldLevel = 1;
    int xp = 0;
    float addedHealth = 0.0f;
    std::vector<engine::Entity*> upgrades;  // entry L - 1 is the model shown at level L
    engine::Entity* currentUpgrade = nullptr;

    // Movement
    float moveSpeed = 0.0f;
    float fallSpeed = 0.0f;
    float speedMultiplier = 1.0f;
    glm::vec3 direction{0.0f};
    bool canLookAtTarget = false;
    float lookRange = 0.0f;
    float lookSpeed = 0.0f;
    bool canMove = true;
    bool isMoving = false;
    BubbleHolder* bubbleHolder = nullptr;
    bool isMerging = false;
    engine::TweenHandle moveTween;
    engine::TweenHandle mergeTween;
    engine::TweenHandle mergeTween2;
    bool canMerge = false;

    // Rendering
    engine::Node* lightRenderersHolder = nullptr;
    engine::SpriteRenderer* dropShadow = nullptr;
    engine::SpriteRenderer* lv1Renderer = nullptr;
    engine::SpriteMaterial originalMat{};
    engine::SpriteMaterial highlightMat{1};

    static void Describe(engine::TypeBuilder<BubbleController>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

    // Damage from weapons, arrows and the ultra unit; at 0 hit points or below the unit dies.
    void TakeDamage(float damage) override;
    // The other party of a collision contact.
    virtual void HandleCollisionEnter(engine::Collider2D& collision);

    // Hit points back, shown at once (a healer's work; the caller keeps the limit).
    void Heal(float hitPoints);
    void Death(bool pop = true, bool hasReward = true);
    void Fall(bool hasReward = true);
    void LevelUp(int _level);
    void AddXP(int _XP, float _addedHealth);
    void LoadBubbleData();
    void SetDeathAbility(bool active) { canDie = active; }
    void SetGreyScaleVersion();
    void SwitchDropShadow(bool activate);

    void Shoot(glm::vec2 shotDirection);
    // Slides to the centre of the holder the unit has just been put in.
    void Move();
    void FaceWeaponTargetDirection();
    void Merge(BubbleController* bubble, bool isMain);
    void ContactShake();

    bool FightCheck() const;
    void SetBubbleHolder(BubbleHolder* holder) { bubbleHolder = holder; }
    BubbleHolder* GetBubbleHolder() const { return bubbleHolder; }

    // Whether this life has already ended (a pop or a fall is under way).
    bool IsDying() const { return dying; }
    // The battle is over: this life's death, a fall already under way included, pays nothing.
    void ForgoReward() { rewardPaid = true; }

    // The health label's text: whole values as they are (30), otherwise at most one decimal (37.5);
    // a living unit never reads 0, and six digits and more are shortened (123K, 1.2M).
    static std::string HitPointsText(float hitPoints);
    // The money label's text: the amount followed by "$".
    static std::string MoneyText(int value);

protected:
    void GetTraget();
    void GetNewHolder();
    void CheckForMerge();
    // No velocity, no spin.
    void StopBody();

private:
    // A turn set last frame (FaceWeaponTargetDirection): setting a node's world turn gives the same
    // bits for the same asked turn under the same parent turn, so it is worked out again only when
    // one of them changed or something else turned the node since.
    struct KeptTurn {
        bool valid = false;
        const engine::Node* parent = nullptr;
        glm::quat parentTurn{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 asked{0.0f};
        glm::quat local{1.0f, 0.0f, 0.0f, 0.0f};  // what it gave
        bool Holds(const engine::Node& node, const glm::vec3& askedNow) const;
        void Keep(const engine::Node& node, const glm::vec3& askedNow);
    };
    KeptTurn unitTurn, lightTurn;
    static const Subscriptions<BubbleController> kPlayerSubscriptions;
    void InitBubble();
    void LoadEnemy();
    void ShowHighlight(BubbleController* _bubble);
    void HitShake();
    void PopBubble();
    engine::Routine FlashRoutine(float duration);
    void ExitShootMode();
    void EndMerge();
    void OnMergeGrown();
    void OnMergeArrived();
    // The steps of a death once it is known to run: leave the holder and the registry, pop or
    // fall, pay the reward.
    void DeathSteps(bool pop, bool hasReward);
    void StartFall(bool hasReward);
    void OnFallEnd();
    void PayReward();
    void ShowHealth(float value);
    void ShowMoney();
    void SetColliderEnabled(bool enabled);
    void FreezeBody();
    void ReleaseBody();

    bool dying = false;       // this life's death or fall has begun
    bool rewardPaid = false;  // this life's reward has been paid
    bool fallReward = false;  // the reward that the running fall pays at its end
    bool mergeIsMain = false;
    BubbleController* mergeSurvivor = nullptr;
    MergeSearch mergeSearch;
};

}  // namespace game
