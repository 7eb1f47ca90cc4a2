<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>velkor::Dialogs</name>
    <message>
        <source>PNG images (*.png)</source>
        <translation>Изображения PNG (*.png)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>Task files (*.vkt)</source>
        <translation>Файлы задач (*.vkt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Все файлы (*)</translation>
    </message>
    <message>
        <source>Velkor calculator</source>
        <translation>Калькулятор Velkor</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Ошибка</translation>
    </message>
</context>
<context>
    <name>velkor::FoldWindow</name>
    <message>
        <source>As dealt, with its segments:</source>
        <translation>Раздача и её сегменты:</translation>
    </message>
    <message>
        <source>%1: EFL</source>
        <translation>%1: EFL</translation>
    </message>
    <message>
        <source>Before the first take-out:</source>
        <translation>До первого снятия:</translation>
    </message>
    <message>
        <source>After take-out %1:</source>
        <translation>После снятия %1:</translation>
    </message>
    <message>
        <source>The take-outs so far</source>
        <translation>Снятия до этого места</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Показ</translation>
    </message>
    <message>
        <source>Save picture…</source>
        <translation>Сохранить рисунок…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>How result %1 folds</source>
        <translation>Как сворачивается результат %1</translation>
    </message>
    <message numerus="yes">
        <source>As dealt: %n cards. The fold takes out %1 of them in %2 segments; Next shows each take-out.</source>
        <translation>
            <numerusform>Раздача: %n карта. Свёртка снимает из них %1 в %2 сегментах; «Далее» показывает каждое снятие.</numerusform>
            <numerusform>Раздача: %n карты. Свёртка снимает из них %1 в %2 сегментах; «Далее» показывает каждое снятие.</numerusform>
            <numerusform>Раздача: %n карт. Свёртка снимает из них %1 в %2 сегментах; «Далее» показывает каждое снятие.</numerusform>
        </translation>
    </message>
    <message>
        <source>share their rank</source>
        <translation>одного достоинства</translation>
    </message>
    <message>
        <source>share their suit</source>
        <translation>одной масти</translation>
    </message>
    <message>
        <source>Step %1 of %2: %3 and %4, on either side of %5, %6: %3 is taken out (segment %7).</source>
        <translation>Шаг %1 из %2: %3 и %4 по обе стороны от %5 %6: %3 снимается (сегмент %7).</translation>
    </message>
    <message>
        <source>%1 and %2 are left.</source>
        <translation>Остаются %1 и %2.</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Пауза</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: cannot be written (the picture cannot be encoded as PNG)</source>
        <translation>«%1»: не удаётся записать (рисунок не кодируется в PNG)</translation>
    </message>
</context>
<context>
    <name>velkor::GuideWindow</name>
    <message>
        <source>Velkor calculator: user&apos;s guide</source>
        <translation>Калькулятор Velkor: руководство пользователя</translation>
    </message>
    <message>
        <source>About…</source>
        <translation>О программе…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>velkor::ResultListBox</name>
    <message>
        <source>Copy line</source>
        <translation>Копировать строку</translation>
    </message>
    <message>
        <source>Copy all lines</source>
        <translation>Копировать все строки</translation>
    </message>
</context>
<context>
    <name>velkor::TForm1</name>
    <message>
        <source>The task; type codes or paste a task (Ctrl+V) here, Backspace takes back the last card; select codes with the mouse to delete them</source>
        <translation>Задача; наберите здесь коды или вставьте задачу (Ctrl+V), Backspace убирает последнюю карту; выделите коды мышью, чтобы удалить их</translation>
    </message>
    <message>
        <source>Open a task file (Ctrl+O); right-click for the recent tasks</source>
        <translation>Открыть файл задачи (Ctrl+O); правая кнопка мыши — недавние задачи</translation>
    </message>
    <message>
        <source>does not exist</source>
        <translation>не существует</translation>
    </message>
    <message numerus="yes">
        <source> and %n more</source>
        <translation>
            <numerusform> и ещё %n</numerusform>
            <numerusform> и ещё %n</numerusform>
            <numerusform> и ещё %n</numerusform>
        </translation>
    </message>
    <message>
        <source>Copy task</source>
        <translation>Копировать задачу</translation>
    </message>
    <message>
        <source>Paste task</source>
        <translation>Вставить задачу</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Отменить</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторить</translation>
    </message>
    <message>
        <source>The clipboard holds no text to paste as a task.</source>
        <translation>В буфере обмена нет текста, который можно вставить как задачу.</translation>
    </message>
    <message>
        <source>The pasted text holds no task in either notation: &quot;%1&quot;</source>
        <translation>Во вставленном тексте нет задачи ни в одной из нотаций: «%1»</translation>
    </message>
    <message>
        <source>the pasted text</source>
        <translation>вставленного текста</translation>
    </message>
    <message numerus="yes">
        <source>Only the first line was read; %n more line(s) were left out.</source>
        <translation>
            <numerusform>Прочитана только первая строка; ещё %n строка пропущена.</numerusform>
            <numerusform>Прочитана только первая строка; ещё %n строки пропущены.</numerusform>
            <numerusform>Прочитана только первая строка; ещё %n строк пропущено.</numerusform>
        </translation>
    </message>
    <message>
        <source>Left out of %1, as no card or wildcard of the %2 notation: %3</source>
        <translation>Не вошло в задачу из %1, так как это не карты и не подстановки нотации %2: %3</translation>
    </message>
    <message>
        <source>%1… and then the second character of the code</source>
        <translation>%1… и затем второй символ кода</translation>
    </message>
    <message>
        <source>No recent tasks</source>
        <translation>Недавних задач нет</translation>
    </message>
    <message>
        <source>Clear recent tasks</source>
        <translation>Очистить список недавних задач</translation>
    </message>
    <message>
        <source>Velkor calculator v%1</source>
        <translation>Калькулятор Velkor v%1</translation>
    </message>
    <message>
        <source> — Full: %1, %2</source>
        <translation> — Full: %1, %2</translation>
    </message>
    <message>
        <source> — Full %1 %, %2 left</source>
        <translation> — Full %1 %, осталось %2</translation>
    </message>
    <message>
        <source>Append a gap: any run of cards</source>
        <translation>Добавить пропуск: любое число карт</translation>
    </message>
    <message>
        <source>Append any card</source>
        <translation>Добавить любую карту</translation>
    </message>
    <message>
        <source>Append this card to the task</source>
        <translation>Добавить эту карту в задачу</translation>
    </message>
    <message>
        <source>Append any card of this rank</source>
        <translation>Добавить любую карту этого достоинства</translation>
    </message>
    <message>
        <source>Append any card of this suit</source>
        <translation>Добавить любую карту этой масти</translation>
    </message>
    <message>
        <source>Delete the selected codes from the task</source>
        <translation>Удалить выделенные коды из задачи</translation>
    </message>
    <message>
        <source>Save the task to a file (Ctrl+S)</source>
        <translation>Сохранить задачу в файл (Ctrl+S)</translation>
    </message>
    <message>
        <source>Run one search step (F5)</source>
        <translation>Сделать один шаг поиска (F5)</translation>
    </message>
    <message>
        <source>Search step after step until Stop (F9; Esc stops)</source>
        <translation>Искать шаг за шагом до «Стоп» (F9; Esc останавливает)</translation>
    </message>
    <message>
        <source>Empty the task</source>
        <translation>Очистить задачу</translation>
    </message>
    <message>
        <source>How chains are made: every chain of the task, once</source>
        <translation>Как получаются цепочки: каждая цепочка задачи, по одному разу</translation>
    </message>
    <message>
        <source>How chains are made: at random</source>
        <translation>Как получаются цепочки: случайно</translation>
    </message>
    <message>
        <source>One block layout for the run, or a new one every step</source>
        <translation>Одна раскладка блоков на весь поиск или новая на каждом шаге</translation>
    </message>
    <message>
        <source>Card notation: Ru or En</source>
        <translation>Нотация карт: Ru или En</translation>
    </message>
    <message>
        <source>The user&apos;s guide (F1)</source>
        <translation>Руководство пользователя (F1)</translation>
    </message>
    <message>
        <source>Keep results with at most this many fold segments</source>
        <translation>Оставлять результаты, у которых сегментов свёртки не больше этого числа</translation>
    </message>
    <message>
        <source>Keep results whose longest fold run is at least this</source>
        <translation>Оставлять результаты, у которых наибольшее число свёрток в сегменте не меньше этого</translation>
    </message>
    <message>
        <source>Keep results with at least this CSI mark</source>
        <translation>Оставлять результаты с меткой CSI не ниже этой</translation>
    </message>
    <message>
        <source>Kind of power-transit condition</source>
        <translation>Вид условия транзита силы</translation>
    </message>
    <message>
        <source>The power-transit card or position</source>
        <translation>Карта или позиция транзита силы</translation>
    </message>
    <message>
        <source>Chain of every result; click a line to bring its result up (Ctrl+C copies)</source>
        <translation>Цепочка каждого результата; щелчок по строке поднимает её результат наверх (Ctrl+C копирует)</translation>
    </message>
    <message>
        <source>Folds of every result; click a line to bring its result up (Ctrl+C copies)</source>
        <translation>Свёртка каждого результата; щелчок по строке поднимает её результат наверх (Ctrl+C копирует)</translation>
    </message>
    <message>
        <source>Folds of the results that pass the filters (Ctrl+C copies)</source>
        <translation>Свёртки результатов, прошедших фильтры (Ctrl+C копирует)</translation>
    </message>
    <message>
        <source>Clear the results when the deal count passes the number</source>
        <translation>Очищать результаты, когда число раздач превысит это число</translation>
    </message>
    <message>
        <source>Deal count at which the results are cleared</source>
        <translation>Число раздач, при котором результаты очищаются</translation>
    </message>
    <message>
        <source>Append every result to vkrs_a.log and vkrf_a.log</source>
        <translation>Дописывать каждый результат в vkrs_a.log и vkrf_a.log</translation>
    </message>
    <message>
        <source>Append the results that pass to vkrs_f.log and vkrf_f.log</source>
        <translation>Дописывать прошедшие результаты в vkrs_f.log и vkrf_f.log</translation>
    </message>
    <message>
        <source>Empty the result lists and restart the counts</source>
        <translation>Очистить списки результатов и начать счёт заново</translation>
    </message>
    <message>
        <source>Which results are written to the log files</source>
        <translation>Какие результаты записываются в журналы</translation>
    </message>
    <message>
        <source>Statistics…</source>
        <translation>Статистика…</translation>
    </message>
    <message>
        <source> — no chain of this task can fold down to two cards</source>
        <translation> — ни одна цепочка этой задачи не свернётся до двух карт</translation>
    </message>
    <message>
        <source> — Full: done, chains dealt: %1</source>
        <translation> — Full: готово, роздано цепочек: %1</translation>
    </message>
    <message>
        <source>Every chain of the task was dealt once. Chains: %1; fold down to two cards: %2 (%3 %); pass the filters: %4.

The share is over distinct chains; &quot;Random&quot; draws a layout first, so that chains fitting several layouts weigh more there and its rate can differ.</source>
        <translation>Каждая цепочка задачи роздана один раз. Цепочек: %1; свернулись до двух карт: %2 (%3 %); прошли фильтры: %4.

Доля считается по различным цепочкам; «Random» сначала выбирает раскладку, поэтому цепочки, подходящие под несколько раскладок, весят там больше, и его доля может отличаться.</translation>
    </message>
    <message>
        <source>No chain of this task can fold down to two cards: in each of its chains some card has no card of its rank or suit two or more places to its right, so it can never be taken out.

Nothing was dealt. Change the task to search it.</source>
        <translation>Ни одна цепочка этой задачи не свернётся до двух карт: в каждой её цепочке у какой-то карты нет ни одной карты того же достоинства или той же масти на два и более места правее неё, поэтому её никогда не снять.

Ничего не роздано. Чтобы искать, измените задачу.</translation>
    </message>
</context>
<context>
    <name>velkor::TForm2</name>
    <message>
        <source>%1 s</source>
        <translation>%1 с</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 мин</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ч</translation>
    </message>
    <message>
        <source>Calculating variants. Please, stand by...</source>
        <translation>Вычисляются раскладки. Пожалуйста, подождите...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Stop the build; nothing of it is kept (Esc)</source>
        <translation>Прервать построение; ничего из него не сохраняется (Esc)</translation>
    </message>
    <message>
        <source>The block layouts of this task fill a &quot;variants&quot; file of up to %1 (%2 lines); writing it may take about %3.

Build it? Fewer gaps or more task cards make it smaller.</source>
        <translation>Раскладки блоков этой задачи заполнят файл «variants» размером до %1 (%2 строк); запись может занять около %3.

Строить его? Меньше пропусков или больше карт в задаче уменьшат его.</translation>
    </message>
</context>
<context>
    <name>velkor::TForm3</name>
    <message>
        <source>About VKC</source>
        <translation>О программе VKC</translation>
    </message>
    <message>
        <source>Velkor calculator</source>
        <translation>Калькулятор Velkor</translation>
    </message>
    <message>
        <source>by the Velkor calculator project</source>
        <translation>проект калькулятора Velkor</translation>
    </message>
    <message>
        <source>Note: program bugs are intended to prevent unawared usage</source>
        <translation>Ошибки программы — защита от бездумного использования</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>velkor::TForm4</name>
    <message>
        <source>1 result</source>
        <translation>1 результата</translation>
    </message>
    <message numerus="yes">
        <source>%1 results</source>
        <translation>
            <numerusform>%1 результата</numerusform>
            <numerusform>%1 результатов</numerusform>
            <numerusform>%1 результатов</numerusform>
        </translation>
    </message>
    <message>
        <source>: not a threshold</source>
        <translation>: не порог</translation>
    </message>
    <message>
        <source>: no results yet</source>
        <translation>: результатов ещё нет</translation>
    </message>
    <message>
        <source>: %1 % of %2 passes</source>
        <translation>: проходят %1 % из %2</translation>
    </message>
    <message>
        <source>: %1 % of %2 pass</source>
        <translation>: проходят %1 % из %2</translation>
    </message>
    <message>
        <source>No deals since the task, &quot;RV:&quot;, &quot;GM:&quot; or the notation last changed.</source>
        <translation>Раздач не было с последнего изменения задачи, «RV:», «GM:» или нотации.</translation>
    </message>
    <message>
        <source>Histograms of the %1 since the task changed; passed counts since the filters last changed.</source>
        <translation>Гистограммы %1 с изменения задачи; прошедшие — с последнего изменения фильтров.</translation>
    </message>
    <message>
        <source>
GM: Full – every chain of the task was dealt once: the rates are exact.</source>
        <translation>
GM: Full – каждая цепочка задачи роздана один раз: доли точны.</translation>
    </message>
    <message>
        <source>
RV: One – every deal used the one layout drawn: the figures describe that layout, not the whole task.</source>
        <translation>
RV: One – все раздачи шли по одной выбранной раскладке: числа описывают её, а не всю задачу.</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>F (segments)</source>
        <translation>F (сегменты)</translation>
    </message>
    <message>
        <source>EFL (most folds in one segment)</source>
        <translation>EFL (больше всего свёрток в сегменте)</translation>
    </message>
    <message>
        <source>CSI pattern</source>
        <translation>Вид CSI</translation>
    </message>
    <message>
        <source>Save picture…</source>
        <translation>Сохранить рисунок…</translation>
    </message>
    <message>
        <source>Save counts…</source>
        <translation>Сохранить счётчики…</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: cannot be written (the picture cannot be encoded as PNG)</source>
        <translation>«%1»: не удаётся записать (рисунок не кодируется в PNG)</translation>
    </message>
</context>
<context>
    <name>velkor::TaskFile</name>
    <message>
        <source>no Windows-1251 converter to read a UTF-8 file</source>
        <translation>нет преобразователя Windows-1251, чтобы прочесть файл UTF-8</translation>
    </message>
    <message>
        <source>is a link to a file that does not exist</source>
        <translation>— ссылка на несуществующий файл</translation>
    </message>
    <message>
        <source>is a link that leads round in a loop</source>
        <translation>— ссылка, которая ведёт по кругу</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>— не обычный файл</translation>
    </message>
    <message>
        <source>holds no task in either notation</source>
        <translation>не содержит задачи ни в одной нотации</translation>
    </message>
</context>
<context>
    <name>velkor::Texts</name>
    <message>
        <source>Cards</source>
        <translation>Карты</translation>
    </message>
    <message>
        <source>Settings &amp;&amp; Controls</source>
        <translation>Настройки и управление</translation>
    </message>
    <message>
        <source>delete selected</source>
        <translation>удалить</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Записать</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Открыть</translation>
    </message>
    <message>
        <source>step</source>
        <translation>шаг</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>Пуск</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Стоп</translation>
    </message>
    <message>
        <source>Clear Task</source>
        <translation>Новая задача</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message>
        <source>Filtering threshold </source>
        <translation>Пороги фильтра </translation>
    </message>
    <message>
        <source>Autosave:</source>
        <translation>Запись:</translation>
    </message>
    <message>
        <source>Clear Results</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>GM:</source>
        <translation>GM:</translation>
    </message>
    <message>
        <source>RV:</source>
        <translation>RV:</translation>
    </message>
    <message>
        <source>Defs:</source>
        <translation>Нот.:</translation>
    </message>
    <message>
        <source>L(F) &lt;=</source>
        <translation>L(F) &lt;=</translation>
    </message>
    <message>
        <source>EFL&gt;=</source>
        <translation>EFL&gt;=</translation>
    </message>
    <message>
        <source>CSI &gt;=</source>
        <translation>CSI &gt;=</translation>
    </message>
    <message>
        <source>Power transit is</source>
        <translation>Транзит силы</translation>
    </message>
    <message>
        <source>Clear at CN &gt;</source>
        <translation>Сброс CN &gt;</translation>
    </message>
    <message>
        <source>all</source>
        <translation>все</translation>
    </message>
    <message>
        <source>filtered</source>
        <translation>отобранные</translation>
    </message>
    <message>
        <source>Task (L=</source>
        <translation>Задача (L=</translation>
    </message>
    <message>
        <source>Results / CN : </source>
        <translation>Результаты / CN : </translation>
    </message>
    <message>
        <source>filtered RFs : </source>
        <translation>Отобранные свёртки : </translation>
    </message>
    <message>
        <source>RFs : </source>
        <translation>Свёртки : </translation>
    </message>
    <message>
        <source>no deals yet: the share of deals that </source>
        <translation>раздач ещё не было: доля раздач, которые </translation>
    </message>
    <message>
        <source> shows after the first step</source>
        <translation>, появится после первого шага</translation>
    </message>
    <message>
        <source> % of deals fold down to two cards</source>
        <translation> % раздач сворачиваются до двух карт</translation>
    </message>
    <message>
        <source> % of deals pass the filters</source>
        <translation> % раздач проходят фильтры</translation>
    </message>
    <message>
        <source>fold down to two cards</source>
        <translation>сворачиваются до двух карт</translation>
    </message>
    <message>
        <source>pass the filters</source>
        <translation>проходят фильтры</translation>
    </message>
    <message>
        <source> (exact)</source>
        <translation> (точно)</translation>
    </message>
    <message>
        <source>, none in </source>
        <translation>, ни одной из </translation>
    </message>
    <message>
        <source>, 1 in </source>
        <translation>, 1 из </translation>
    </message>
    <message>
        <source> at this rate; fix more cards</source>
        <translation> при такой скорости; закрепите больше карт</translation>
    </message>
    <message>
        <source>an unknown time</source>
        <translation>неизвестное время</translation>
    </message>
    <message>
        <source>at least </source>
        <translation>не меньше </translation>
    </message>
    <message>
        <source>at most </source>
        <translation>не больше </translation>
    </message>
    <message>
        <source>about </source>
        <translation>около </translation>
    </message>
    <message>
        <source> chains</source>
        <translation> цепочек</translation>
    </message>
    <message>
        <source> days</source>
        <translation> дн.</translation>
    </message>
    <message>
        <source> years</source>
        <translation> лет</translation>
    </message>
    <message>
        <source> min</source>
        <translation> мин</translation>
    </message>
    <message>
        <source>&quot; is not a whole number</source>
        <translation>&quot; — не целое число</translation>
    </message>
    <message>
        <source>cannot be written</source>
        <translation>не удаётся записать</translation>
    </message>
    <message>
        <source>cannot be created</source>
        <translation>не удаётся создать</translation>
    </message>
    <message>
        <source>cannot be opened</source>
        <translation>не удаётся открыть</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>не удаётся прочитать</translation>
    </message>
    <message>
        <source>cannot be closed</source>
        <translation>не удаётся закрыть</translation>
    </message>
    <message>
        <source>s</source>
        <translation>с</translation>
    </message>
    <message>
        <source>h</source>
        <translation>ч</translation>
    </message>
    <message>
        <source>random chains that fit the task</source>
        <translation>случайные цепочки, подходящие под задачу</translation>
    </message>
    <message>
        <source>every chain of the task, once</source>
        <translation>каждая цепочка задачи, по одному разу</translation>
    </message>
    <message>
        <source>one block layout for the task</source>
        <translation>одна раскладка блоков на задачу</translation>
    </message>
    <message>
        <source>a new block layout every step</source>
        <translation>новая раскладка блоков на каждом шаге</translation>
    </message>
    <message>
        <source>Russian card names</source>
        <translation>русские обозначения карт</translation>
    </message>
    <message>
        <source>English card names</source>
        <translation>английские обозначения карт</translation>
    </message>
    <message>
        <source>no power-transit condition</source>
        <translation>без условия транзита силы</translation>
    </message>
    <message>
        <source>an EFL segment ends with the card below</source>
        <translation>сегмент EFL заканчивается картой, указанной ниже</translation>
    </message>
    <message>
        <source>an EFL segment ends at the position below</source>
        <translation>сегмент EFL заканчивается на позиции, указанной ниже</translation>
    </message>
    <message>
        <source>any CSI mark</source>
        <translation>любая метка CSI</translation>
    </message>
    <message>
        <source>at least one Y</source>
        <translation>хотя бы одна Y</translation>
    </message>
    <message>
        <source>at least two Y</source>
        <translation>хотя бы две Y</translation>
    </message>
    <message>
        <source>three Y</source>
        <translation>три Y</translation>
    </message>
</context>
</TS>
