export type Fact = [label: string, value: string, testId: string];

/** Label/value rows whose values carry test ids for the automated tests. */
export function FactsList({ rows }: { rows: readonly Fact[] }) {
  return (
    <dl className="facts">
      {rows.map(([label, value, testId]) => (
        <div className="facts__row" key={testId}>
          <dt>{label}</dt>
          <dd>
            <output data-testid={testId}>{value}</output>
          </dd>
        </div>
      ))}
    </dl>
  );
}
