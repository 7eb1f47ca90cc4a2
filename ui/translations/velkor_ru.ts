<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>velkor::Dialogs</name>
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
        <translation>Как роздано, с сегментами:</translation>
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
            <numerusform>Как роздано: %n карта. Свёртка снимает из них %1 в %2 сегментах; «Далее» показывает каждое снятие.</numerusform>
            <numerusform>Как роздано: %n карты. Свёртка снимает из них %1 в %2 сегментах; «Далее» показывает каждое снятие.</numerusform>
            <numerusform>Как роздано: %n карт. Свёртка снимает из них %1 в %2 сегментах; «Далее» показывает каждое снятие.</numerusform>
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
        <translation>Задание; наберите здесь коды или вставьте задание (Ctrl+V), Backspace убирает последнюю карту; выделите коды мышью, чтобы удалить их</translation>
    </message>
    <message>
        <source>Open a task file (Ctrl+O); right-click for the recent tasks</source>
        <translation>Открыть файл задания (Ctrl+O); правая кнопка мыши — недавние задания</translation>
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
        <translation>Копировать задание</translation>
    </message>
    <message>
        <source>Paste task</source>
        <translation>Вставить задание</translation>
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
        <translation>В буфере обмена нет текста, который можно вставить как задание.</translation>
    </message>
    <message>
        <source>The pasted text holds no task in either notation: &quot;%1&quot;</source>
        <translation>Во вставленном тексте нет задания ни в одной из нотаций: «%1»</translation>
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
        <translation>Не вошло в задание из %1, так как это не карты и не подстановки нотации %2: %3</translation>
    </message>
    <message>
        <source>%1… and then the second character of the code</source>
        <translation>%1… и затем второй символ кода</translation>
    </message>
    <message>
        <source>No recent tasks</source>
        <translation>Недавних заданий нет</translation>
    </message>
    <message>
        <source>Clear recent tasks</source>
        <translation>Очистить список недавних заданий</translation>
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
</context>
</TS>
