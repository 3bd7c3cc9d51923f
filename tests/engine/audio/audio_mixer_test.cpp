// The mixer: groups under "Master", decibels as gains, and exposed parameters.

#include "engine/audio/audio_mixer.hpp"

#include <gtest/gtest.h>

namespace {

using engine::AudioMixer;

// The gain is 10^(dB / 20): -20 dB gives 10^-1 = 0.1. From -80 dB down it is exactly 0, whereas
// -79.9 dB still gives about 0.0001.
TEST(AudioMixerTest, DecibelsBecomeGains) {
    struct Case {
        float db;
        float gain;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-6.0206f, 0.5f}, Case{-20.0f, 0.1f}, Case{6.0206f, 2.0f},
                          Case{-79.9f, 1.0115e-4f}, Case{-80.0f, 0.0f}, Case{-200.0f, 0.0f}}) {
        // The tolerance is a thousandth of the expected gain; the 1e-9 keeps it above zero for the
        // silent cases.
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, c.gain * 1e-3f + 1e-9f) << c.db << " dB";
    }
}

TEST(AudioMixerTest, FindsGroupsByPathBelowMaster) {
    AudioMixer mixer("GameMixer");
    engine::AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
    engine::AudioMixerGroup& drums = mixer.AddGroup("Drums", music);
    EXPECT_EQ(drums.path(), "Master/Music/Drums");
    // A path finds its group and everything below it, parents first. Names must match whole, so
    // "Mast" finds nothing.
    EXPECT_EQ(mixer.FindMatchingGroups("Master"),
              (std::vector<engine::AudioMixerGroup*>{&mixer.master(), &music, &drums}));
    EXPECT_EQ(mixer.FindMatchingGroups("Master/Music/Drums"),
              (std::vector<engine::AudioMixerGroup*>{&drums}));
    EXPECT_TRUE(mixer.FindMatchingGroups("Mast").empty());
    EXPECT_TRUE(mixer.FindMatchingGroups("Effects").empty());
}

TEST(AudioMixerTest, AnExposedVolumeScalesItsGroupAndEverythingBelow) {
    AudioMixer mixer("GameMixer");
    engine::AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
    mixer.ExposeVolume("volume", mixer.master());
    // Starts at 1 so that reading back 0 proves GetFloat wrote to it.
    float value = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("volume", value));
    EXPECT_EQ(value, 0.0f);

    EXPECT_TRUE(mixer.SetFloat("volume", -6.0206f));
    music.SetVolumeDecibels(-6.0206f);
    // Gains multiply down the tree: 0.5 from Master times 0.5 from Music is 0.25.
    EXPECT_NEAR(music.EffectiveGain(), 0.25f, 1e-4f);
    EXPECT_NEAR(mixer.master().EffectiveGain(), 0.5f, 1e-4f);

    // Held within -80 to 20 dB; -80 dB silences.
    EXPECT_TRUE(mixer.SetFloat("volume", -1000.0f));
    EXPECT_TRUE(mixer.GetFloat("volume", value));
    EXPECT_EQ(value, -80.0f);
    EXPECT_EQ(music.EffectiveGain(), 0.0f);
    EXPECT_TRUE(mixer.SetFloat("volume", 50.0f));
    EXPECT_TRUE(mixer.GetFloat("volume", value));
    EXPECT_EQ(value, 20.0f);

    // Parameter names are case-sensitive, and a failed GetFloat leaves the caller's value alone.
    EXPECT_FALSE(mixer.SetFloat("Volume", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("pitch", value));
    EXPECT_EQ(value, 20.0f);
}

} // namespace
