/*
 * Drives CProgressiveLoadVector, which runs a list of loading jobs one after another, and compares
 * the calls each job receives with an expected log. Sequence builds the jobs and hands their
 * pointers to the loader; all jobs write into one shared log, so the order across jobs can be
 * checked as well. The loader is begun, stepped until it reports done, and then ended.
 */
#include "BAS/Core/crProgressiveLoad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A job that is done after a given number of steps and logs every call.
struct Job : BAS::IProgressiveLoad {
    Job(std::string name, int iSteps, std::vector<std::string>& log)
        : m_name(std::move(name)), m_iStepsLeft(iSteps), m_log(log)
    {
    }
    void Begin() override { m_log.push_back(m_name + ".Begin"); }
    void Step() override
    {
        m_log.push_back(m_name + ".Step");
        --m_iStepsLeft;
    }
    bool IsDone() override { return m_iStepsLeft <= 0; }
    void End() override { m_log.push_back(m_name + ".End"); }

    std::string m_name;
    int m_iStepsLeft;
    std::vector<std::string>& m_log;
};

struct Sequence {
    std::vector<std::string> log;
    std::vector<Job> jobs;
    std::vector<BAS::IProgressiveLoad*> pointers;

    explicit Sequence(std::vector<int> steps)
    {
        // Reserving first keeps the jobs from moving while they are added; otherwise the stored
        // pointers would dangle.
        jobs.reserve(steps.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            jobs.emplace_back(std::string(1, char('a' + i)), steps[i], log);
            pointers.push_back(&jobs.back());
        }
    }
};

TEST(ProgressiveLoad, EveryJobSeesBeginItsStepsAndOneEnd)
{
    struct Case {
        std::vector<int> steps;
        std::vector<std::string> log;
    };
    // A job with no steps still gets its Begin and End, but no Step.
    const Case cases[] = {
        {{}, {}},
        {{0}, {"a.Begin", "a.End"}},
        {{2, 1}, {"a.Begin", "a.Step", "a.Step", "a.End", "b.Begin", "b.Step", "b.End"}},
        {{0, 0, 1}, {"a.Begin", "a.End", "b.Begin", "b.End", "c.Begin", "c.Step", "c.End"}},
    };
    for (const Case& c : cases) {
        Sequence seq(c.steps);
        BAS::CProgressiveLoadVector loader(seq.pointers);
        loader.Begin();
        int iPasses = 0;
        // The limit of 100 passes turns a loader that never finishes into a failed comparison
        // instead of a hang.
        while (!loader.IsDone() && ++iPasses < 100)
            loader.Step();
        loader.End();
        EXPECT_EQ(seq.log, c.log) << c.steps.size() << " jobs";
        // Stepping a finished sequence touches no job.
        loader.Step();
        EXPECT_EQ(seq.log, c.log);
    }
}

TEST(ProgressiveLoad, SwitchingJobsIsAStepOfItsOwn)
{
    Sequence seq({2, 3});
    BAS::CProgressiveLoadVector loader(seq.pointers);
    loader.Begin();
    loader.Step();
    loader.Step();
    // The two steps of job a are used up by now. The next Step only ends a and begins b, without
    // stepping b.
    seq.log.clear();
    loader.Step();
    EXPECT_EQ(seq.log, (std::vector<std::string>{"a.End", "b.Begin"}));
    EXPECT_FALSE(loader.IsDone());
}

TEST(ProgressiveLoad, EndingEarlyEndsOnlyTheRunningJob)
{
    Sequence seq({1, 5, 1});
    BAS::CProgressiveLoadVector loader(seq.pointers);
    loader.Begin();
    // The three steps run a, switch to b and run b once. End then closes b, and c is never begun.
    for (int i = 0; i < 3; ++i)
        loader.Step();
    loader.End();
    EXPECT_EQ(seq.log, (std::vector<std::string>{"a.Begin", "a.Step", "a.End", "b.Begin", "b.Step", "b.End"}));
}

} // namespace
