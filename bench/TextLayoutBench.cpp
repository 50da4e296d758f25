// Long texts in a text view and in a text field: opening a text of 100,000 characters (set, laid
// out and drawn) and typing one more character at its end, beside the same for 10,000 characters
// in the same run, for ordinary words and for one unbroken run. The "ratio" of the two times is
// the figure to read: opening grows with the length of the text, which keeps it near 10 (15 at
// most; layout that grows with its square puts it near 100). Typing lays out again only the lines
// about the change and draws only those in sight, so the typing ratio of ordinary words stays
// within 3.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace {

constexpr size_t kShort = 10'000;
constexpr size_t kLong = 100'000;

// Words of three to nine letters between spaces, or letters without a break.
std::string longText(size_t length, bool words) {
  std::string text;
  text.reserve(length);
  size_t wordLength = 0, count = 0;
  while (text.size() < length) {
    if (words && wordLength == 3 + count % 7) {
      text += ' ';
      wordLength = 0;
      ++count;
    } else {
      text += static_cast<char>('a' + text.size() % 26);
      ++wordLength;
    }
  }
  return text;
}

// A phone screen holding a text view and a text field, with the font stack's measurements.
struct Screen {
  std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect(0, 0, 320, 480));
  std::shared_ptr<ui::ViewController> controller = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::TextView> view = std::make_shared<ui::TextView>(ui::Rect(0, 0, 320, 400));
  std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(ui::Rect(10, 420, 300, 31));

  Screen() {
    ui::FontStackMetrics::install();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    controller->view()->addSubview(view);
    controller->view()->addSubview(field);
    window->layoutIfNeeded();
  }
};

Screen& screen() {
  static Screen s;
  return s;
}

double secondsOf(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

enum Case { OpenTextView, TypeAtEndOfTextView, OpenField, TypeAtEndOfField };

// The time of the case's own work on `text`; what it starts from is set up outside it.
double measure(Case c, const std::string& text) {
  Screen& s = screen();
  switch (c) {
    case OpenTextView:
      s.view->resignFirstResponder();
      s.view->setText("");
      return secondsOf([&] {
        s.view->setText(text);
        s.view->scrollRectToVisible(ui::Rect(0, 0, 5, 5), false);
        s.window->layoutIfNeeded();
        benchmark::DoNotOptimize(ui::Renderer::renderView(*s.view));
      });
    case TypeAtEndOfTextView:
      s.view->setText(text);
      s.view->becomeFirstResponder();
      s.view->scrollRangeToVisible(ui::TextRange{text.size(), 0});
      s.window->layoutIfNeeded();
      return secondsOf([&] {
        s.view->typeText("x");
        s.view->scrollRangeToVisible(s.view->selectedRange());
        s.window->layoutIfNeeded();
        benchmark::DoNotOptimize(ui::Renderer::renderView(*s.view));
      });
    case OpenField:
      s.field->resignFirstResponder();
      s.field->setText("");
      return secondsOf([&] {
        s.field->setText(text);
        s.window->layoutIfNeeded();
        benchmark::DoNotOptimize(ui::Renderer::renderView(*s.field));
      });
    case TypeAtEndOfField:
      s.field->setText(text);
      s.field->becomeFirstResponder();
      s.window->layoutIfNeeded();
      return secondsOf([&] {
        s.field->typeText("x");
        s.window->layoutIfNeeded();
        benchmark::DoNotOptimize(ui::Renderer::renderView(*s.field));
      });
  }
  return 0;
}

void BM_LongText(benchmark::State& state) {
  dispatch::RunLoop::main();
  const Case c = static_cast<Case>(state.range(0));
  const bool words = state.range(1) != 0;
  const std::string shortText = longText(kShort, words), longOne = longText(kLong, words);
  double shortSeconds = 0, longSeconds = 0;
  for (auto _ : state) {
    shortSeconds += measure(c, shortText);
    const double seconds = measure(c, longOne);
    longSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ms_10k"] = shortSeconds / n * 1e3;
  state.counters["ms_100k"] = longSeconds / n * 1e3;
  state.counters["ratio"] = longSeconds / shortSeconds;
}

void cases(benchmark::internal::Benchmark* b) {
  b->ArgNames({"case", "words"});
  for (int c : {OpenTextView, TypeAtEndOfTextView, OpenField, TypeAtEndOfField})
    for (int words : {1, 0}) b->Args({c, words});
}

}  // namespace

// Cases: 0 opening a text view, 1 typing at the end of one, 2 opening a text field, 3 typing at
// the end of one; words 1 for ordinary words, 0 for one unbroken run.
BENCHMARK(BM_LongText)->Apply(cases)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
